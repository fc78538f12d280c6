#pragma once
// Documents and web pages opened by the desktop's own service (the default viewer and the
// default browser), never through a shell: the path or address is handed over whole as a URL
// and nothing of it is interpreted as a command. Every opening goes through one replaceable
// opener, so that tests record what would be opened instead of launching anything.
#include <memory>
#include <string>
#include <vector>

namespace kelta {

// Results of OpenDocument and OpenWebPage.
inline constexpr int kDesktopOpened = 0;
inline constexpr int kDesktopMissing = -1;     // no such file
inline constexpr int kDesktopRefused = -2;     // not an http or https address
inline constexpr int kDesktopNoHandler = -3;   // the desktop found no program to open it

// A web address that may be opened: http:// or https://, a host, no blanks or control
// characters, nothing that does not parse as a URL.
bool IsWebAddress(const std::string& url);

// Opens the file at path (the system's bytes) in the desktop's viewer for its kind.
int OpenDocument(const std::string& path);
// Opens url in the desktop's browser; kDesktopRefused when IsWebAddress says no.
int OpenWebPage(const std::string& url);

enum class DesktopKind { Document, WebPage };

struct DesktopRequest {
    DesktopKind kind = DesktopKind::Document;
    std::string target;  // Document: the file's absolute path; WebPage: the address
};

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Hands the target to the desktop; false when nothing could open it.
    virtual bool Open(const DesktopRequest& request) = 0;
};

// Installs an opener (nullptr restores the desktop's own); returns the previous one.
std::shared_ptr<DesktopOpener> SetDesktopOpener(std::shared_ptr<DesktopOpener> opener);

// Opener for tests: logs every request and answers with result().
class RecordingOpener : public DesktopOpener {
public:
    bool Open(const DesktopRequest& request) override {
        log_.push_back(request);
        return result_;
    }
    const std::vector<DesktopRequest>& log() const { return log_; }
    void SetResult(bool result) { result_ = result; }
    void Clear() { log_.clear(); }

private:
    std::vector<DesktopRequest> log_;
    bool result_ = true;
};

}  // namespace kelta
