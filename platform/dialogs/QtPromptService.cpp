#include "platform/dialogs/QtPromptService.h"

#include "platform/files/WriteSteps.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaDialogController.h"
#include "platform/views/qt/WindowInternals.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

QMessageBox::Icon IconOf(AlertStyle style) {
    switch (style) {
    case AlertStyle::Warning: return QMessageBox::Warning;
    case AlertStyle::Question: return QMessageBox::Question;
    case AlertStyle::Informational: break;
    }
    return QMessageBox::Information;
}

// The program's places after the desktop's own in the side list, each once; a folder that is not
// there is left out. The places added are given back.
QList<QUrl> AddChooserPlaces(QFileDialog& dialog) {
    QList<QUrl> places = dialog.sidebarUrls();
    QList<QUrl> added;
    for (const std::string& folder : GetChooserPlaces()) {
        const QFileInfo info(Text(folder));
        const QUrl place = QUrl::fromLocalFile(info.absoluteFilePath());
        if (info.isDir() && !places.contains(place)) {
            places.append(place);
            added.append(place);
        }
    }
    dialog.setSidebarUrls(places);
    return added;
}

// Qt's own dialog rather than the desktop's: the button texts we set are only honoured there.
// The caller's message is the chooser's title, where the user reads what the file is for.
void PrepareFileDialog(QFileDialog& dialog, const std::string& message, const std::string& startFolder) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!message.empty())
        dialog.setWindowTitle(Text(message));
    if (!startFolder.empty())
        dialog.setDirectory(Text(startFolder));
}

// Files the filter refuses are not listed, and a refused name typed in by hand does not end the
// dialog.
class FilteredFileDialog final : public QFileDialog {
public:
    explicit FilteredFileDialog(const FileFilter& filter) : mFilter(filter) {
        if (mFilter)
            setProxyModel(new Proxy(mFilter));  // the dialog owns it
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (mFilter && !chosen.isEmpty()) {
            const QFileInfo info(chosen.constFirst());
            if (info.isFile() && !mFilter(Utf8(info.filePath())))
                return;
        }
        QFileDialog::accept();
    }

private:
    class Proxy final : public QSortFilterProxyModel {
    public:
        explicit Proxy(const FileFilter& filter) : mFilter(filter) {}

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
            const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
            if (files == nullptr)
                return true;
            const QModelIndex index = files->index(sourceRow, 0, sourceParent);
            return files->isDir(index) || mFilter(Utf8(files->filePath(index)));
        }

    private:
        FileFilter mFilter;
    };

    FileFilter mFilter;
};

std::optional<std::string> ChosenFile(QFileDialog& dialog) {
    const QList<QUrl> added = AddChooserPlaces(dialog);
    const WaitingForThePerson waiting;
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The chooser keeps its side list in Qt's settings for the next one: the desktop's list goes
    // back without the program's places.
    QList<QUrl> places = dialog.sidebarUrls();
    for (const QUrl& place : added)
        places.removeAll(place);
    dialog.setSidebarUrls(places);
    if (!accepted)
        return std::nullopt;
    return Utf8(dialog.selectedFiles().constFirst());
}

// The list dialog of a record choice: the ids of the rows selected when the user confirmed, in
// row order; nothing when he cancelled. A double click on a row confirms.
std::optional<std::vector<int>> RunRecordList(const RecordChoice& choice, bool several) {
    QDialog dialog;
    dialog.setWindowTitle(Text(choice.title));
    auto* layout = new QVBoxLayout(&dialog);  // the dialog owns its layout and widgets
    if (!choice.title.empty())
        layout->addWidget(new QLabel(Text(choice.title)));
    auto* list = new QListWidget;
    list->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    QListWidgetItem* first = nullptr;
    for (const RecordRow& row : choice.rows) {
        auto* item = new QListWidgetItem(Text(row.text), list);
        item->setData(Qt::UserRole, row.id);
        const bool wanted =
            std::find(choice.selected.begin(), choice.selected.end(), row.id) != choice.selected.end();
        // One row at most in a single choice.
        if (!wanted || (first != nullptr && !several))
            continue;
        item->setSelected(true);
        if (first == nullptr)
            first = item;
    }
    layout->addWidget(list);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(Text(choice.okButton), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text(choice.cancelButton), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const bool emptyAllowed = several && choice.emptyAllowed;
    const auto enableOk = [list, ok, emptyAllowed] {
        ok->setEnabled(emptyAllowed || !list->selectedItems().isEmpty());
    };
    QObject::connect(list, &QListWidget::itemSelectionChanged, enableOk);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    enableOk();
    if (first != nullptr) {
        list->setCurrentItem(first, QItemSelectionModel::NoUpdate);
        list->scrollToItem(first);
    }

    // Placed as the framework's dialogs are: at the kept position, else (none kept, or the corner
    // that a position never saved reads as) centred over the window it opens from, not where the
    // dialog would guess with no parent.
    const bool kept = choice.position != nullptr && *choice.position != 0xFFFFFFFFu;
    dialog.move(kept ? QPoint(static_cast<std::int16_t>(*choice.position >> 16),
                              static_cast<std::int16_t>(*choice.position & 0xFFFF))
                     : QPoint(0, 0));
    CentreModalShownAtCorner(&dialog);
    const WaitingForThePerson waiting;
    const int result = dialog.exec();
    if (choice.position != nullptr) {
        const QPoint at = dialog.pos();
        *choice.position = static_cast<std::uint32_t>(static_cast<std::uint16_t>(at.x())) << 16 |
                           static_cast<std::uint16_t>(at.y());
    }
    if (result != QDialog::Accepted)
        return std::nullopt;
    std::vector<int> chosen;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            chosen.push_back(list->item(row)->data(Qt::UserRole).toInt());
    if (chosen.empty() && !emptyAllowed)
        return std::nullopt;
    return chosen;
}

}  // namespace

QtPromptService::QtPromptService() = default;

QtPromptService::~QtPromptService() = default;

int QtPromptService::ShowAlert(AlertStyle style, const std::string& message, const std::vector<std::string>& buttons) {
    QMessageBox box(IconOf(style), QString(), Text(message));
    QList<QPushButton*> pushButtons;
    const std::size_t count = std::min<std::size_t>(buttons.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        const QMessageBox::ButtonRole role = i == 0           ? QMessageBox::AcceptRole
                                             : i + 1 == count ? QMessageBox::RejectRole
                                                              : QMessageBox::ActionRole;
        pushButtons.append(box.addButton(Text(buttons[i]), role));
    }
    if (pushButtons.isEmpty())
        pushButtons.append(box.addButton(QMessageBox::Ok));
    box.setDefaultButton(pushButtons.constFirst());
    box.setEscapeButton(pushButtons.constLast());
    const WaitingForThePerson waiting;
    box.exec();
    const qsizetype pressed = pushButtons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    // Closed some other way: as the escape button.
    return pressed < 0 ? static_cast<int>(pushButtons.size()) : static_cast<int>(pressed) + 1;
}

std::optional<std::string> QtPromptService::AskText(const std::string& prompt, const std::string& text, TextEcho echo,
                                                    const std::string& okButton, const std::string& cancelButton,
                                                    std::string* edited) {
    QInputDialog dialog;
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(Text(prompt));
    dialog.setTextEchoMode(echo == TextEcho::Password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(Text(text));
    dialog.setOkButtonText(Text(okButton));
    dialog.setCancelButtonText(Text(cancelButton));
    const WaitingForThePerson waiting;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (edited != nullptr)
        *edited = Utf8(dialog.textValue());
    if (!accepted)
        return std::nullopt;
    return Utf8(dialog.textValue());
}

std::optional<std::string> QtPromptService::ChooseFolder(const std::string& message, const std::string& startFolder) {
    QFileDialog dialog;
    PrepareFileDialog(dialog, message, startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    return ChosenFile(dialog);
}

std::optional<std::string> QtPromptService::ChooseFileToOpen(const std::string& message, const std::string& startFolder,
                                                             const std::string& buttonText, const FileFilter& filter) {
    FilteredFileDialog dialog(filter);
    PrepareFileDialog(dialog, message, startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, Text(buttonText));
    return ChosenFile(dialog);
}

std::optional<std::string> QtPromptService::ChooseSaveFile(const std::string& message, const std::string& proposedName,
                                                           const std::string& startFolder) {
    QFileDialog dialog;
    PrepareFileDialog(dialog, message, startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(Text(proposedName));
    return ChosenFile(dialog);
}

std::optional<int> QtPromptService::ChooseRecord(const RecordChoice& choice) {
    const std::optional<std::vector<int>> chosen = RunRecordList(choice, false);
    if (!chosen)
        return std::nullopt;
    return chosen->front();
}

std::optional<std::vector<int>> QtPromptService::ChooseRecords(const RecordChoice& choice) {
    return RunRecordList(choice, true);
}

void QtPromptService::BeginProgress(const std::string& message) {
    mProgress = std::make_unique<QProgressDialog>();
    mProgress->setLabelText(Text(message));
    mProgress->setCancelButton(nullptr);
    mProgress->setRange(0, 100);
    mProgress->setMinimumDuration(0);
    // The window stays until the caller ends it, also at 100 %.
    mProgress->setAutoReset(false);
    mProgress->setAutoClose(false);
    mProgress->setWindowModality(Qt::ApplicationModal);
    mProgress->setValue(0);
    mProgress->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPromptService::SetProgressPercent(int percent) {
    if (mProgress)
        mProgress->setValue(percent < 0 ? 0 : (percent > 100 ? 100 : percent));
}

void QtPromptService::SetProgressMessage(const std::string& message) {
    if (!mProgress)
        return;
    mProgress->setLabelText(Text(message));
    // The work runs on this thread: let the new text be drawn now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPromptService::EndProgress() {
    mProgress.reset();
}

std::unique_ptr<DialogPort> QtPromptService::MakeDialogPort(DialogClient* dialog) {
    return std::make_unique<CocoaDialogController>(dialog);
}

}  // namespace platform
