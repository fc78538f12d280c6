// The first sheet of an .xlsx workbook: the zip archive opened with minizip (which libxlsxwriter
// itself is built on), its XML parts read with Qt's stream reader.
//
// Parts used (Office Open XML, SpreadsheetML):
//   xl/workbook.xml             <sheets><sheet name=".." r:id="rIdN"/>...: the first is the one
//   xl/_rels/workbook.xml.rels  <Relationship Id="rIdN" Target="worksheets/sheet1.xml" Type=".."/>
//   xl/sharedStrings.xml        <si><t>text</t></si> or <si><r><t>run</t></r>...</si>, by index
//   the sheet                   <row r="3"><c r="B3" t="s"><v>0</v></c>...</row>
// Cell types: s (a shared text), inlineStr (<is> text), str (a formula's text), b (boolean),
// n or none (number), e (an error value, left out).
#include <unzip.h>

#include <QString>
#include <QXmlStreamReader>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "platform/xlsx.h"

namespace kelta::xlsx {
namespace {

// Attributes are matched by this namespace URI, not by prefix, so r:id is found whatever prefix
// the workbook binds.
constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The same sheet limits as the writer's; references beyond them count as damage.
constexpr int kRowsMax = 1'048'576;
constexpr int kColsMax = 16'384;

// Thrown by each reading step and caught only in ReadFirstSheet, which copies its text into why
// and returns kDamaged.
struct Damage {
    std::string why;
};

// An open archive, closed at the end.
class Archive {
public:
    // unzOpen64 yields null for a file it cannot open as a zip; Open reports that, and the
    // destructor closes only a non-null handle.
    explicit Archive(const std::string& path) : zip_(unzOpen64(path.c_str())) {}
    ~Archive() {
        if (zip_) unzClose(zip_);
    }
    bool Open() const { return zip_ != nullptr; }
    // The final 1 asks minizip for a case-sensitive match of the name.
    bool Has(const std::string& name) { return unzLocateFile(zip_, name.c_str(), 1) == UNZ_OK; }

    // The unpacked bytes of a part; throws Damage when it is missing, too large or corrupt.
    std::string Part(const std::string& name) {
        if (unzLocateFile(zip_, name.c_str(), 1) != UNZ_OK) throw Damage{"no part " + name};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw Damage{"unreadable part " + name};
        // The header's size is checked before anything is reserved, so the reserve below never
        // asks for more than kTemplatePartMax.
        if (info.uncompressed_size > static_cast<ZPOS64_T>(kTemplatePartMax)) throw Damage{"part too large: " + name};
        if (unzOpenCurrentFile(zip_) != UNZ_OK) throw Damage{"unreadable part " + name};
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(info.uncompressed_size));
        char buffer[65536];
        int n = 0;
        // unzReadCurrentFile returns the bytes read, 0 at the end, or a negative error; n keeps
        // the last result for the check after the loop.
        while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
            // The size in the header is not trusted: the unpacking stops at the limit.
            if (bytes.size() > static_cast<std::size_t>(kTemplatePartMax)) {
                unzCloseCurrentFile(zip_);
                throw Damage{"part too large: " + name};
            }
        }
        // The check sum is compared at the close, once every byte was read.
        const int closed = unzCloseCurrentFile(zip_);
        // A negative n is a read error; a failing close includes a check-sum mismatch.
        if (n < 0 || closed != UNZ_OK) throw Damage{"corrupt part " + name};
        return bytes;
    }

private:
    unzFile zip_;
};

// Turns a parse error, a truncated part included, into Damage naming the part with Qt's message.
void Check(const QXmlStreamReader& xml, const std::string& part) {
    if (xml.hasError()) throw Damage{part + ": " + xml.errorString().toStdString()};
}

// The sheet part and the shared-text part named by the workbook and its relationships.
struct Layout {
    std::string sheetName;
    std::string sheetPart;
    std::string sharedPart;
};

// A target of xl/_rels/workbook.xml.rels as a name in the archive.
std::string PartOfTarget(const QString& target) {
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
    // loses its slash. Relative targets are taken from xl/, where workbook.xml lives; ".."
    // segments are not resolved.
    QString t = target;
    if (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
    else t.prepend(QStringLiteral("xl/"));
    return t.toStdString();
}

Layout ReadLayout(Archive& zip) {
    Layout layout;
    QString firstId;
    {
        const std::string bytes = zip.Part("xl/workbook.xml");
        // fromRawData wraps bytes without copying, so bytes must outlive xml; both end with this
        // block.
        QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
        bool found = false;
        // Reading stops at the first <sheet>, so later sheets, and any XML error after it, are
        // never seen.
        while (!xml.atEnd() && !found) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
                found = true;
                layout.sheetName = xml.attributes().value(QLatin1String("name")).toString().toStdString();
                firstId = xml.attributes().value(QLatin1String(kRelationshipsNs), QLatin1String("id")).toString();
            }
        }
        Check(xml, "xl/workbook.xml");
        // An empty id covers both a workbook with no <sheet> and a sheet without r:id.
        if (firstId.isEmpty()) throw Damage{"xl/workbook.xml names no sheet"};
    }
    const std::string bytes = zip.Part("xl/_rels/workbook.xml.rels");
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship")) continue;
        const auto a = xml.attributes();
        const QString target = a.value(QLatin1String("Target")).toString();
        // The scan does not stop at a match: if several relationships share the id, or several are
        // of the shared-text type, the last one wins.
        if (a.value(QLatin1String("Id")) == firstId) layout.sheetPart = PartOfTarget(target);
        if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            layout.sharedPart = PartOfTarget(target);
    }
    Check(xml, "xl/_rels/workbook.xml.rels");
    if (layout.sheetPart.empty()) throw Damage{"the first sheet has no part"};
    // With neither a relationship nor this part, sharedPart stays empty, no texts are read, and
    // any t="s" cell later fails as damage.
    if (layout.sharedPart.empty() && zip.Has("xl/sharedStrings.xml")) layout.sharedPart = "xl/sharedStrings.xml";
    return layout;
}

// The text of the element the reader is on (<si> or <is>): its <t> and the <t> of its runs,
// phonetic hints (<rPh>) left out.
QString RichText(QXmlStreamReader& xml) {
    QString text;
    // The loop ends on the element's own end tag, taken by name on entry, so the caller resumes
    // after </si> or </is>.
    const QString endName = xml.name().toString();
    // Counts the <rPh> elements open around the reader; any <t> inside them is left out.
    int skip = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh")) ++skip;
            else if (xml.name() == QLatin1String("t") && skip == 0) text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh")) --skip;
            else if (xml.name() == endName) break;
        }
    }
    return text;
}

std::vector<std::string> ReadSharedTexts(Archive& zip, const std::string& part) {
    std::vector<std::string> texts;
    // A workbook without shared texts is not damaged; the list is just empty.
    if (part.empty()) return texts;
    const std::string bytes = zip.Part(part);
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            // The position in this vector is the index that a t="s" cell's <v> names.
            texts.push_back(RichText(xml).toStdString());
            // Checked after the push, so up to kTemplateCellsMax texts pass and the next one
            // throws.
            if (texts.size() > kTemplateCellsMax) throw Damage{part + ": too many texts"};
        }
    }
    Check(xml, part);
    return texts;
}

// "B3" -> row 2, column 1; false for anything else.
bool ParseReference(QStringView ref, int& row, int& col) {
    qsizetype i = 0;
    long c = 0, r = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t u = ref[i].toUpper().unicode();
        if (u < u'A' || u > u'Z') return false;
        // The letters form a base-26 number with A as 1: "AB" is 1*26+2 = 28, column 27 from 0.
        c = c * 26 + (u - u'A' + 1);
        // Checked at each letter so c cannot grow large; "XFD" (16384) is the largest accepted.
        if (c > kColsMax) return false;
    }
    // At least one letter and at least one digit are required: "B" and "3" are both refused.
    if (i == 0 || i == ref.size()) return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit()) return false;
        r = r * 10 + ref[i].digitValue();
        if (r > kRowsMax) return false;
    }
    // "A0" is refused; rows count from 1 in the text.
    if (r < 1) return false;
    row = static_cast<int>(r - 1);
    col = static_cast<int>(c - 1);
    return true;
}

std::vector<KeptCell> ReadCells(Archive& zip, const std::string& part, const std::vector<std::string>& shared) {
    std::vector<KeptCell> cells;
    const std::string bytes = zip.Part(part);
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Keep the last position, so a row or a cell without r takes the next one.
    int row = -1, col = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A <row> without r after row index 4 gets index 5.
            row = ok ? r - 1 : row + 1;
            if (row < 0 || row >= kRowsMax) throw Damage{part + ": row out of range"};
            // Reset to -1 so that a first cell without r lands in column 0.
            col = -1;
            continue;
        }
        if (xml.name() != QLatin1String("c")) continue;
        const auto a = xml.attributes();
        int r = row, c = col + 1;
        if (a.hasAttribute(QLatin1String("r")) && !ParseReference(a.value(QLatin1String("r")), r, c))
            throw Damage{part + ": bad cell reference " + a.value(QLatin1String("r")).toString().toStdString()};
        // r stays -1 for a cell before any <row>; c reaches kColsMax when cells without r run past
        // the last column.
        if (r < 0 || c >= kColsMax) throw Damage{part + ": cell out of range"};
        // A cell's own reference also moves the row, so following cells without r continue from
        // it.
        row = r, col = c;
        const QString type = a.value(QLatin1String("t")).toString();
        QString value;
        bool hasValue = false, inlineText = false;
        // Reads up to </c>. <f> is ignored and <v> keeps the value the formula last showed.
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) break;
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                value = RichText(xml);
                hasValue = inlineText = true;
            }
        }
        Check(xml, part);
        // A cell with no value, such as one that only carries a style, is dropped but still moves
        // the position.
        if (!hasValue) continue;
        KeptCell cell;
        cell.row = r, cell.col = c;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const long k = value.trimmed().toLong(&ok);
            if (!ok || k < 0 || static_cast<std::size_t>(k) >= shared.size())
                throw Damage{part + ": no shared text " + value.toStdString()};
            cell.utf8 = shared[static_cast<std::size_t>(k)];
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || inlineText) {
            cell.utf8 = value.toStdString();
        } else if (type == QLatin1String("e")) {
            continue;
        } else {
            bool ok = false;
            cell.number = value.trimmed().toDouble(&ok);
            if (!ok) throw Damage{part + ": not a number: " + value.toStdString()};
            cell.isText = false;
        }
        cells.push_back(std::move(cell));
        // As with the texts, the limit is checked after the push.
        if (cells.size() > kTemplateCellsMax) throw Damage{part + ": too many cells"};
    }
    Check(xml, part);
    // A stable sort keeps cells given twice in document order, so the merge below keeps the later
    // one: B3 given 1 and then 2 ends as 2.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const KeptCell& x, const KeptCell& y) { return x.row != y.row ? x.row < y.row : x.col < y.col; });
    // A cell given twice keeps its last value.
    std::vector<KeptCell> unique;
    for (KeptCell& cell : cells) {
        if (!unique.empty() && unique.back().row == cell.row && unique.back().col == cell.col) unique.back() = std::move(cell);
        else unique.push_back(std::move(cell));
    }
    return unique;
}

}  // namespace

int ReadFirstSheet(const std::string& path, TemplateSheet& sheet, std::string& why) {
    struct stat st {};
    // A failing stat is the only case reported as kMissing; every other failure is kDamaged.
    if (::stat(path.c_str(), &st) != 0) {
        why = "no such file";
        return kMissing;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return kDamaged;
    }
    if (st.st_size > kTemplateFileMax) {
        // kTemplateFileMax >> 20 makes the message read "larger than 16 MiB".
        why = "larger than " + std::to_string(kTemplateFileMax >> 20) + " MiB";
        return kDamaged;
    }
    Archive zip(path);
    if (!zip.Open()) {
        why = "not a zip archive (an .xlsx workbook is one)";
        return kDamaged;
    }
    try {
        const Layout layout = ReadLayout(zip);
        const std::vector<std::string> shared = ReadSharedTexts(zip, layout.sharedPart);
        // Filled in a local and moved into sheet only on success, so sheet is left untouched on
        // every failure.
        TemplateSheet read;
        read.name = layout.sheetName;
        read.cells = ReadCells(zip, layout.sheetPart, shared);
        sheet = std::move(read);
        return kOk;
    } catch (const Damage& d) {
        why = d.why;
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    return kDamaged;
}

}  // namespace kelta::xlsx
