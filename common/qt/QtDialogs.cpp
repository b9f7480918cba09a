/*
 * Message boxes and file or folder dialogs for the core's strings, parented to the active window.
 * Texts cross as Latin-1 and paths in the core's path encoding. A file dialog writes the filter
 * the pilot picked back into its options, so the next dialog opens on it.
 */
#include "common/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "common/qt/Application.h"
#include "common/qt/Latin1.h"

namespace common {

namespace {

QWidget* Owner() {
    return QApplication::activeWindow();
}

std::optional<std::string> RunFileDialog(FileDialogOptions& options, bool save) {
    QFileDialog dialog(Owner(), FromLatin1(options.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // As the pilots know these dialogs: a name typed in need not exist yet (opening
    // it then fails with its own message), and saving over a file asks nothing.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // filterIndex counts from 1; a value out of range leaves Qt's first filter selected.
    const QStringList filters = QtDialogs::NameFilters(options.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = options.filterIndex;
        if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
    }
    if (!options.initialDir.empty()) dialog.setDirectory(PathFromCore(options.initialDir));
    if (!options.fileName.empty()) dialog.selectFile(PathFromCore(options.fileName));
    if (!options.defaultExt.empty()) dialog.setDefaultSuffix(FromLatin1(options.defaultExt));
    // On cancel the options stay as they were, filterIndex included.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // A filter that Qt reports but that is not in the list leaves filterIndex unchanged.
    if (chosen >= 0) options.filterIndex = chosen + 1;
    return PathToCore(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

}  // namespace

// The filter text alternates name and patterns, split by "|"; a name left without a pattern part
// is dropped. "Reports (*.rpt)|*.rpt;*.txt" becomes "Reports (*.rpt *.txt)", because the
// parenthesis at the end of the name is removed so the patterns are not shown twice.
QStringList QtDialogs::NameFilters(const std::string& filter) {
    const QStringList parts = FromLatin1(filter).split(QLatin1Char('|'));
    QStringList out;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        name.remove(trailingPatterns);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(name.trimmed(), patterns.trimmed());
    }
    return out;
}

void QtDialogs::ShowMessage(const std::string& text) {
    QMessageBox::information(Owner(), QApplication::applicationDisplayName(), FromLatin1(text));
}

void QtDialogs::ShowError(const std::string& text) {
    // The text goes through ErrorText, so a path in it is decoded as the system's encoding before
    // falling back to Latin-1.
    Application::ShowErrorBoxAndWait(Application::ErrorText(text));
}

bool QtDialogs::AskYesNo(const std::string& question) {
    // No is the default button, so Enter declines.
    return QMessageBox::question(Owner(), QApplication::applicationDisplayName(),
                                 FromLatin1(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::OpenFileName(FileDialogOptions& options) {
    return RunFileDialog(options, false);
}

std::optional<std::string> QtDialogs::SaveFileName(FileDialogOptions& options) {
    return RunFileDialog(options, true);
}

std::optional<std::string> QtDialogs::BrowseFolder(const std::string& title,
                                                   const std::string& selected) {
    const QString folder =
        QFileDialog::getExistingDirectory(Owner(), FromLatin1(title), PathFromCore(selected));
    // An empty answer means the pilot cancelled.
    if (folder.isEmpty()) return std::nullopt;
    return PathToCore(QDir::toNativeSeparators(folder));
}

}  // namespace common
