/*
 * Answers questions about the host and the program, brings the program's windows forward, and
 * sends out alerts, log lines and sounds. Alerts and log lines go to a replaceable sink when one
 * is set, and otherwise to Qt's beep or to the trace. A sound file is parsed and copied into
 * memory first, then handed to Qt objects that outlive the call and are deleted through the event
 * loop. Calls that need a GUI first check what kind of application object exists.
 */
#include "platform/system/SystemInfo.h"

#include "platform/system/Trace.h"

#include <QApplication>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSysInfo>
#include <QWidget>
#include <QtEndian>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace platform {

namespace {

QApplication* WidgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The samples of a WAVE file and how to play them.
struct WaveSound {
    QAudioFormat format;
    QByteArray samples;
};

// The sound of a WAVE file of integer or floating-point samples (8, 16 or 32 bits, little-endian),
// or none when the file is no such sound: no format, no data, or data the file does not hold.
// Only the chunk layout is read here; the samples go to the output as they are.
std::optional<WaveSound> ReadWaveSound(QFile& file) {
    const QByteArray riff = file.read(12);
    // Bytes 4 to 7 hold the size the file states for itself. It is ignored, as the chunk walk
    // below goes by the real file size.
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto u16 = [](const QByteArray& bytes, int at) {
        return qFromLittleEndian<quint16>(reinterpret_cast<const unsigned char*>(bytes.constData() + at));
    };
    const auto u32 = [](const QByteArray& bytes, int at) {
        return qFromLittleEndian<quint32>(reinterpret_cast<const unsigned char*>(bytes.constData() + at));
    };
    const qint64 size = file.size();
    QByteArray format;
    // Chunks start right after the 12-byte header, and each needs at least its own 8-byte header.
    // Chunks that are neither format nor data are stepped over.
    for (qint64 offset = 12; offset + 8 <= size && file.seek(offset);) {
        const QByteArray header = file.read(8);
        const qint64 length = header.size() == 8 ? u32(header, 4) : -1;
        // The length is held in 64 bits, so this sum cannot wrap even for a stated length of
        // 4294967295. A chunk that runs past the end of the file refuses the whole file.
        if (length < 0 || offset + 8 + length > size)
            return std::nullopt;
        if (header.startsWith("fmt ")) {
            format = file.read(length);
        } else if (header.startsWith("data")) {
            // The format has to come before the data, and 16 bytes is the least that covers the
            // fields read here, the last being the two bytes at 14.
            if (format.size() < 16)
                return std::nullopt;
            // The extensible form names its encoding at the head of its sub-format.
            const quint16 encoding = u16(format, 0) == 0xFFFE && format.size() >= 26 ? u16(format, 24) : u16(format, 0);
            const int channels = u16(format, 2);
            // A rate above the range of int turns negative here and is refused by the check below.
            const int rate = static_cast<int>(u32(format, 4));
            const int frameBytes = u16(format, 12);
            const int bits = u16(format, 14);
            WaveSound sound;
            sound.format.setChannelCount(channels);
            sound.format.setSampleRate(rate);
            if (encoding == 1 && bits == 8)
                sound.format.setSampleFormat(QAudioFormat::UInt8);
            else if (encoding == 1 && bits == 16)
                sound.format.setSampleFormat(QAudioFormat::Int16);
            else if (encoding == 1 && bits == 32)
                sound.format.setSampleFormat(QAudioFormat::Int32);
            else if (encoding == 3 && bits == 32)
                sound.format.setSampleFormat(QAudioFormat::Float);
            else
                return std::nullopt;
            // For 16-bit stereo the frame must be 2 * 16 / 8 = 4 bytes. Passing this check also
            // means frameBytes is at least 1, so the remainder taken below never divides by zero.
            if (channels < 1 || rate < 1 || frameBytes != channels * bits / 8)
                return std::nullopt;
            // Whole frames only.
            sound.samples = file.read(length - length % frameBytes);
            // With 4-byte frames and a length of 10, 8 bytes are asked for and the last 2 dropped.
            // Data shorter than one frame leaves nothing and counts as no sound.
            if (sound.samples.isEmpty() || sound.samples.size() != length - length % frameBytes)
                return std::nullopt;
            return sound;
        }
        // Chunks lie on even offsets.
        offset += 8 + length + length % 2;
    }
    return std::nullopt;
}

// Returns a reference so that the setter can assign through it. The static is made on first use,
// so it is ready even when called during start-up.
std::function<void()>& AlertSoundSink() {
    static std::function<void()> sink;
    return sink;
}

std::function<void(const std::string&)>& SystemLogSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

SystemVersion RunningSystemVersion() {
    return {14, 0, 0};
}

std::string ApplicationBundleIdentifier() {
    return "org.quillora.Quillora";
}

std::string ApplicationVersionText() {
    return "1.0.0";
}

std::string ComputerName() {
    return QSysInfo::machineHostName().toStdString();
}

bool IsApplicationActive() {
    // The application state belongs to QGuiApplication, so a plain QCoreApplication, or none,
    // answers false.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ActivateApplicationWindows() {
    if (WidgetApplication() == nullptr)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Hidden windows are left alone, so that activating the program does not touch a window
        // that is meant to stay out of sight.
        if (!window->isVisible())
            continue;
        window->raise();
        window->activateWindow();
    }
}

void PlayAlertSound() {
    // The sink comes before the application check, so alerts can be counted without any
    // application object.
    if (AlertSoundSink()) {
        AlertSoundSink()();
        return;
    }
    if (WidgetApplication() != nullptr)
        QApplication::beep();
}

void SetAlertSoundSink(std::function<void()> sink) {
    AlertSoundSink() = std::move(sink);
}

void WriteSystemLog(const std::string& line) {
    if (SystemLogSink()) {
        SystemLogSink()(line);
        return;
    }
    // The trace has its own sink and its own QLR_TRACE check, so both still apply to a line that
    // gets this far.
    WriteTrace(line);
}

void SetSystemLogSink(std::function<void(const std::string&)> sink) {
    SystemLogSink() = std::move(sink);
}

SystemLogLines::~SystemLogLines() {
    // Lines still held are written on any way out of the scope. After an explicit Write the list
    // is empty, so nothing is written twice.
    Write();
}

void SystemLogLines::Add(const std::string& line) {
    mLines.push_back(line);
}

void SystemLogLines::Write() {
    for (const std::string& line : mLines)
        WriteSystemLog(line);
    mLines.clear();
}

bool PlaySoundFile(const std::string& path) {
    QCoreApplication* application = QCoreApplication::instance();
    const QFileInfo info(QString::fromStdString(path));
    if (application == nullptr || path.empty() || !info.isFile())
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::optional<WaveSound> sound = ReadWaveSound(file);
    if (!sound)
        return false;

    // Plays on from its own copy of the samples without us; both go once the sound has ended,
    // or at once when there is nothing to play it on.
    auto* samples = new QBuffer(application);
    samples->setData(sound->samples);
    samples->open(QIODevice::ReadOnly);
    // The output is a child of the buffer, and the buffer a child of the application. Deleting the
    // buffer therefore deletes both, and a sound still playing goes with the application.
    auto* output = new QAudioSink(QMediaDevices::defaultAudioOutput(), sound->format, samples);
    // Connected before the start so that no change of state is missed. The output goes idle when
    // the buffer runs out, and deletion is deferred because the output is still emitting its
    // signal at this point.
    QObject::connect(output, &QAudioSink::stateChanged, samples, [samples](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            samples->deleteLater();
    });
    output->start(samples);
    // An output that never got going may not report a change of state, so this is checked
    // directly. Asking twice for deferred deletion does no harm.
    if (output->state() == QAudio::StoppedState)
        samples->deleteLater();
    return true;
}

}  // namespace platform
