#pragma once
// Spreadsheet workbooks (.xlsx): a one-sheet workbook written with libxlsxwriter, and the cells
// of the first sheet of an existing workbook read back (the export's template). Texts the
// program hands over are Windows-1252; a template's texts stay in the workbook's own UTF-8 from
// reading to writing, so characters outside the code page survive. Paths are the system's bytes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelta::xlsx {

// Results of the writer and the reader.
inline constexpr int kOk = 0;
inline constexpr int kNoDirectory = -1;   // the folder of the path does not exist
inline constexpr int kCannotCreate = -2;  // no file can be made in that folder (read-only, full, name too long)
inline constexpr int kWriteFailed = -3;   // the workbook could not be written whole
inline constexpr int kMissing = -4;       // reader: no such file
inline constexpr int kDamaged = -5;       // reader: not a workbook, or one whose first sheet cannot be read

// Largest template the reader takes, and largest part of it once unpacked: a template is a
// page of texts; anything beyond these is refused as damaged rather than read into memory.
inline constexpr long long kTemplateFileMax = 16LL << 20;
inline constexpr long long kTemplatePartMax = 64LL << 20;
inline constexpr std::size_t kTemplateCellsMax = 1'000'000;

// Whether the writer can work here: libxlsxwriter makes its temporary files in the system's
// temporary folder ($TMPDIR, else /tmp). False, with the reason (UTF-8), when it cannot.
bool WriterAvailable(std::string& why);

// One cell of a template's first sheet (row and column from 0 at A1): a text or a number.
struct KeptCell {
    int row = 0;
    int col = 0;
    bool isText = true;
    std::string utf8;    // a text, as the workbook holds it
    double number = 0.0;
};

struct TemplateSheet {
    std::string name;              // the first sheet's name (UTF-8), "" when it has none
    std::vector<KeptCell> cells;   // in row order, then column order
};

// Reads the texts and numbers of the first sheet of the workbook at path (a formula's cell
// keeps the value it last showed). kOk; kMissing; kDamaged with the reason (UTF-8) for a file
// that cannot be read, is no zip archive, lacks the parts of a workbook, holds malformed XML
// or exceeds the limits above. sheet is set on kOk only.
int ReadFirstSheet(const std::string& path, TemplateSheet& sheet, std::string& why);

// A workbook of one sheet, written in row order: every cell of a row before any cell of a
// later row, the columns of one row in any order. The workbook goes to a new file beside path
// and is renamed over path by Finish, so an earlier file at path stays whole until the new one
// is; a writer destroyed or abandoned before Finish removes its file.
class SheetWriter {
public:
    SheetWriter();
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // Starts the workbook that Finish puts at path; its sheet is named sheetName (UTF-8) when
    // a spreadsheet accepts that name, else "Sheet1". kOk, kNoDirectory or kCannotCreate
    // (why: the system's reason).
    int Begin(const std::string& path, const std::string& sheetName, std::string& why);
    // Cells of the sheet. A text is Windows-1252; "" writes nothing.
    void Text(int row, int col, std::string_view cp1252);
    void Number(int row, int col, double value);
    // A number shown through a number format of the spreadsheet's own notation ("0.0000e+0",
    // "dd-mm-yyyy", "hh:mm:ss"; a date or time is the day count from 1899-12-30 and its
    // fraction).
    void Number(int row, int col, double value, const std::string& numberFormat);
    void Keep(const KeptCell& cell);
    // The width of columns first..last in characters.
    void ColumnWidth(int first, int last, double width);
    // Writes the workbook, puts it on the disk and renames it over path (an earlier file's
    // permissions kept). kOk, or kWriteFailed with the reason; the new file is removed then.
    int Finish(std::string& why);
    // Gives the workbook up: its file is removed, path untouched.
    void Abandon();
    bool Started() const;
    // Cells refused so far (row order broken, beyond the sheet's limits).
    int Refused() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelta::xlsx
