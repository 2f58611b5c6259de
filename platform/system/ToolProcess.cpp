/*
 * Both public functions go through RunToolProcess, which prepares the child's arguments,
 * environment and streams, then blocks the calling thread until the child ends. A file size limit
 * of zero means no limit inside, which is why the limited variant never passes zero on.
 */
#include "platform/system/ToolProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/resource.h>

namespace platform {

namespace {

ToolResult RunToolProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder, std::uint64_t maxFileSize) {
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(QString::fromStdString(argument));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ZIPOPT", "ZIP", "UNZIP", "UNZIPOPT", "ZIPINFO", "ZIPINFOOPT"})
        environment.remove(QString::fromLatin1(name));

    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(list);
    process.setProcessEnvironment(environment);
    if (!workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(workingFolder));
    // A tool that asks a question meets the end of its input instead of waiting for an answer
    // forever.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (maxFileSize > 0) {
        // In the child before it runs the tool: the limit holds whatever the archive claims.
        process.setChildProcessModifier([maxFileSize] {
            struct rlimit limit;
            limit.rlim_cur = static_cast<rlim_t>(maxFileSize);
            // Lowering the hard limit as well keeps an unprivileged tool from raising it again.
            // The limit concerns files, so output sent through the pipe is not cut.
            limit.rlim_max = static_cast<rlim_t>(maxFileSize);
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(QIODevice::ReadOnly);

    ToolResult result;
    // -1 waits without a time limit. A program that cannot be started returns the default result:
    // not ended, exit code -1, no output.
    if (!process.waitForStarted(-1))
        return result;
    process.waitForFinished(-1);
    // QProcess collects the output while it waits, so a tool that writes a lot does not stall on a
    // full pipe.
    const QByteArray output = process.readAllStandardOutput();
    result.output.assign(output.begin(), output.end());
    result.ended = process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::Crashed;
    result.exitCode = result.ended ? process.exitCode() : -1;
    return result;
}

}  // namespace

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder) {
    return RunToolProcess(program, arguments, workingFolder, 0);
}

ToolResult RunToolWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& workingFolder, std::uint64_t maxFileSize) {
    // A limit of 0 becomes 1 byte, since passing 0 on would lift the limit altogether.
    return RunToolProcess(program, arguments, workingFolder, maxFileSize == 0 ? 1 : maxFileSize);
}

}  // namespace platform
