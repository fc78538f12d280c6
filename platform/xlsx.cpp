#include "platform/xlsx.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/system.h"
#include "platform/text.h"

// libxlsxwriter compresses every part of a workbook through minizip at zlib's default level and
// has no setting for it. A sheet of 30000 rows is 12 MB of XML, whose compression at that level
// is half the time of an export. This definition of minizip's entry point, which the dynamic
// linker hands to libxlsxwriter before minizip's own, asks minizip for zlib's fastest level
// instead: the workbook comes out a fifth larger and is made in two thirds of the time. Stored
// (raw) parts and other methods pass through untouched.
extern "C" int zipOpenNewFileInZip4_64(zipFile file, const char* filename, const zip_fileinfo* zipfi,
                                       const void* extrafield_local, uInt size_extrafield_local,
                                       const void* extrafield_global, uInt size_extrafield_global,
                                       const char* comment, int method, int level, int raw, int windowBits,
                                       int memLevel, int strategy, const char* password, uLong crcForCrypting,
                                       uLong versionMadeBy, uLong flagBase, int zip64) {
    using Open = int (*)(zipFile, const char*, const zip_fileinfo*, const void*, uInt, const void*, uInt,
                         const char*, int, int, int, int, int, int, const char*, uLong, uLong, uLong, int);
    static const auto minizip = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (!minizip) return ZIP_INTERNALERROR;
    if (method == Z_DEFLATED && raw == 0) level = Z_BEST_SPEED;
    return minizip(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
                   size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy, password,
                   crcForCrypting, versionMadeBy, flagBase, zip64);
}

namespace kelta::xlsx {
namespace {

// Rows and columns of a sheet.
constexpr int kRowsMax = 1'048'576;
constexpr int kColsMax = 16'384;

// The folder where libxlsxwriter makes its temporary files.
std::string TemporaryFolder() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? std::string(t) : std::string("/tmp");
}

std::string SystemReason(int error) { return std::strerror(error); }

// Windows-1252 to UTF-8, with the plain ASCII of rows and numbers passed through as it is.
void AppendUtf8(std::string& out, std::string_view cp1252) {
    for (const char c : cp1252) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
            continue;
        }
        const char32_t u = UnicodeFromCp1252(b);
        if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

}  // namespace

bool WriterAvailable(std::string& why) {
    std::string probe = TemporaryFolder() + "/kelta-xlsx-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = TemporaryFolder() + ": " + SystemReason(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

struct SheetWriter::Impl {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::string target;   // where Finish puts the workbook
    std::string temp;     // the file libxlsxwriter writes
    std::string tmpdir;   // libxlsxwriter's own temporary files
    std::string utf8;     // conversion buffer
    int lastRow = 0;
    int refused = 0;
    std::map<std::string, lxw_format*> formats;  // by number format; the workbook owns them

    lxw_format* Format(const std::string& numberFormat) {
        auto it = formats.find(numberFormat);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(book);
        if (f) format_set_num_format(f, numberFormat.c_str());
        return formats[numberFormat] = f;
    }

    // A cell may be written at (row, col): the row order holds and the sheet has room.
    bool Accept(int row, int col) {
        if (!sheet || row < lastRow || row < 0 || row >= kRowsMax || col < 0 || col >= kColsMax) {
            ++refused;
            return false;
        }
        lastRow = row;
        return true;
    }
    void Drop() {
        if (book) {
            // Closing writes the file; it is removed at once.
            workbook_close(book);
            book = nullptr;
        }
        sheet = nullptr;
        formats.clear();
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
        target.clear();
    }
};

SheetWriter::SheetWriter() : impl_(std::make_unique<Impl>()) {}
SheetWriter::~SheetWriter() { Abandon(); }

bool SheetWriter::Started() const { return impl_->book != nullptr; }
int SheetWriter::Refused() const { return impl_->refused; }

int SheetWriter::Begin(const std::string& path, const std::string& sheetName, std::string& why) {
    Abandon();
    Impl& w = *impl_;
    w.refused = 0;
    w.lastRow = 0;
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!DirectoryExists(dir)) {
        why = SystemReason(ENOENT);
        return kNoDirectory;
    }
    if (base.empty()) {
        why = SystemReason(EISDIR);
        return kCannotCreate;
    }
    // A hidden name beside the target that no file has (O_EXCL): the workbook is written there.
    static unsigned counter = 0;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        w.temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." +
                 base.substr(0, 200) + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        fd = ::open(w.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = SystemReason(errno);
        w.temp.clear();
        return kCannotCreate;
    }
    // The target's name itself must be one the folder takes (a name too long fails only at
    // the rename otherwise, after all the writing).
    if (base.size() > 255) {
        ::close(fd);
        ::unlink(w.temp.c_str());
        w.temp.clear();
        why = SystemReason(ENAMETOOLONG);
        return kCannotCreate;
    }
    ::close(fd);
    w.tmpdir = TemporaryFolder();
    lxw_workbook_options options{};
    // Rows go to the file as they are written, texts inline: the memory used does not grow
    // with the recording, and no table of shared texts is built.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = w.tmpdir.data();
    options.use_zip64 = LXW_FALSE;
    w.book = workbook_new_opt(w.temp.c_str(), &options);
    if (!w.book) {
        why = "libxlsxwriter";
        ::unlink(w.temp.c_str());
        w.temp.clear();
        return kCannotCreate;
    }
    const bool nameOk = !sheetName.empty() && workbook_validate_sheet_name(w.book, sheetName.c_str()) == LXW_NO_ERROR;
    w.sheet = workbook_add_worksheet(w.book, nameOk ? sheetName.c_str() : nullptr);
    if (!w.sheet) {
        why = "libxlsxwriter";
        w.Drop();
        return kCannotCreate;
    }
    w.target = path;
    return kOk;
}

void SheetWriter::Text(int row, int col, std::string_view cp1252) {
    Impl& w = *impl_;
    if (cp1252.empty() || !w.Accept(row, col)) return;
    w.utf8.clear();
    AppendUtf8(w.utf8, cp1252);
    if (worksheet_write_string(w.sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), w.utf8.c_str(),
                               nullptr) != LXW_NO_ERROR)
        ++w.refused;
}

void SheetWriter::Number(int row, int col, double value) {
    Impl& w = *impl_;
    if (!w.Accept(row, col)) return;
    if (worksheet_write_number(w.sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value, nullptr) !=
        LXW_NO_ERROR)
        ++w.refused;
}

void SheetWriter::Number(int row, int col, double value, const std::string& numberFormat) {
    Impl& w = *impl_;
    if (!w.Accept(row, col)) return;
    if (worksheet_write_number(w.sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), value,
                               w.Format(numberFormat)) != LXW_NO_ERROR)
        ++w.refused;
}

void SheetWriter::Keep(const KeptCell& cell) {
    Impl& w = *impl_;
    if (cell.isText && cell.utf8.empty()) return;
    if (!w.Accept(cell.row, cell.col)) return;
    const auto r = static_cast<lxw_row_t>(cell.row);
    const auto c = static_cast<lxw_col_t>(cell.col);
    const lxw_error e = cell.isText ? worksheet_write_string(w.sheet, r, c, cell.utf8.c_str(), nullptr)
                                    : worksheet_write_number(w.sheet, r, c, cell.number, nullptr);
    if (e != LXW_NO_ERROR) ++w.refused;
}

void SheetWriter::ColumnWidth(int first, int last, double width) {
    Impl& w = *impl_;
    if (!w.sheet || first < 0 || last < first || last >= kColsMax) return;
    worksheet_set_column(w.sheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), width, nullptr);
}

int SheetWriter::Finish(std::string& why) {
    Impl& w = *impl_;
    if (!w.book) {
        why = "no workbook";
        return kWriteFailed;
    }
    const lxw_error e = workbook_close(w.book);
    w.book = nullptr;
    w.sheet = nullptr;
    w.formats.clear();
    bool ok = e == LXW_NO_ERROR;
    if (!ok) why = lxw_strerror(e);
    // On the disk before the rename, with the permissions of the file it replaces.
    if (ok) {
        const int fd = ::open(w.temp.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0) {
            ok = false;
            why = SystemReason(errno);
        } else {
            if (::stat(w.target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
            if (::fsync(fd) != 0) {
                ok = false;
                why = SystemReason(errno);
            }
            ::close(fd);
        }
    }
    if (ok && ::rename(w.temp.c_str(), w.target.c_str()) != 0) {
        ok = false;
        why = SystemReason(errno);
    }
    if (ok) w.temp.clear();
    w.Drop();
    return ok ? kOk : kWriteFailed;
}

void SheetWriter::Abandon() { impl_->Drop(); }

}  // namespace kelta::xlsx
