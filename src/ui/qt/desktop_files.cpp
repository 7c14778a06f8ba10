#include "ui/qt/desktop_files.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include "app/file_uri.h"
#include "app/window_texts.h"
#include "i18n/translate.h"

std::string ThisHostName() { return QSysInfo::machineHostName().toStdString(); }

namespace {

// The URL's own bytes: QUrl would turn a name that is not UTF-8 into another.
std::vector<Text> LocalPathsOfUrls(const QList<QUrl>& urls) {
    const std::string host = ThisHostName();
    std::vector<Text> paths;
    for (const QUrl& url : urls) {
        if (!url.isValid()) continue;
        const QByteArray encoded = url.toEncoded();
        if (auto path = PathOfFileUri(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())),
                                      host)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

}  // namespace

std::vector<Text> LocalPathsOf(const QMimeData* mime) {
    if (mime == nullptr || !mime->hasUrls()) return {};
    return LocalPathsOfUrls(mime->urls());
}

std::vector<ClipboardFormat> ClipboardFileFormats() {
    std::vector<ClipboardFormat> formats;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (mime == nullptr) return formats;
    for (const char* type : ClipboardFileTypes()) {
        const QString name = QString::fromLatin1(type);
        if (!mime->hasFormat(name)) continue;
        const QByteArray bytes = mime->data(name);
        formats.push_back({type, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))});
    }
    return formats;
}

std::vector<Text> ChoosePathsWith(QWidget* parent, MainDialogWindow::Choose what) {
    const bool folders = what == MainDialogWindow::Choose::Folders;
    QFileDialog chooser(parent, QString::fromUtf8(Tr(folders ? kChooseFolderUtf8 : kChooseFilesUtf8)));
    chooser.setObjectName(QStringLiteral("pathChooser"));
    chooser.setFileMode(folders ? QFileDialog::Directory : QFileDialog::ExistingFiles);
    if (folders) chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    if (chooser.exec() != QDialog::Accepted) return {};
    return LocalPathsOfUrls(chooser.selectedUrls());
}
