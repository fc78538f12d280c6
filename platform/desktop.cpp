/*
 * Opens files and web addresses through one replaceable opener held in a function-local shared
 * pointer; the default hands the target to QDesktopServices as a URL. OpenDocument and OpenWebPage
 * check their input, then turn the opener's answer into a kDesktop code.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include "platform/qt_text.h"
#include "platform/system.h"

namespace kelta {
namespace {

// The desktop's own service: the URL goes to the desktop's handler as it is.
class DesktopServiceOpener : public DesktopOpener {
public:
    bool Open(const DesktopRequest& request) override {
        // Without a GUI application there is no desktop service to call, so the request returns
        // false.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
        // A document becomes a file URL; a web address is parsed strictly as given.
        const QUrl url = request.kind == DesktopKind::Document
                             ? QUrl::fromLocalFile(QFromPath(request.target))
                             : QUrl(QString::fromUtf8(request.target.c_str()), QUrl::StrictMode);
        return QDesktopServices::openUrl(url);
    }
};

std::shared_ptr<DesktopOpener>& Slot() {
    static std::shared_ptr<DesktopOpener> current = std::make_shared<DesktopServiceOpener>();
    return current;
}

}  // namespace

std::shared_ptr<DesktopOpener> SetDesktopOpener(std::shared_ptr<DesktopOpener> opener) {
    auto previous = Slot();
    // A null opener puts the default back, so the slot always holds one.
    Slot() = opener ? std::move(opener) : std::make_shared<DesktopServiceOpener>();
    return previous;
}

bool IsWebAddress(const std::string& url) {
    // Anything empty, longer than 2048 bytes, or with a byte at or below space or DEL is refused
    // before parsing.
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    const QUrl u(QString::fromUtf8(url.c_str()), QUrl::StrictMode);
    if (!u.isValid() || u.isRelative()) return false;
    const QString scheme = u.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty();
}

int OpenDocument(const std::string& path) {
    // A directory counts as missing.
    if (path.empty() || !FileExists(path) || DirectoryExists(path)) return kDesktopMissing;
    // Relative paths resolve against the current directory now, so the opener always gets an
    // absolute path.
    const std::string absolute = PathFromQ(QFileInfo(QFromPath(path)).absoluteFilePath());
    return Slot()->Open({DesktopKind::Document, absolute}) ? kDesktopOpened : kDesktopNoHandler;
}

int OpenWebPage(const std::string& url) {
    if (!IsWebAddress(url)) return kDesktopRefused;
    return Slot()->Open({DesktopKind::WebPage, url}) ? kDesktopOpened : kDesktopNoHandler;
}

}  // namespace kelta
