// kelta-manual: turns the user manual's text of one language into a PDF.
//
//   kelta-manual SOURCE.md PICTURES_DIR IMAGES_DIR OUT.pdf VERSION
//
// SOURCE.md is the manual of one language, named by its code: fr.md, gb.md, de.md, es.md or
// it.md. OUT.pdf gets a cover, the table of contents with page numbers, then the chapters, each
// on a new page, with a footer naming the manual and the page on every page but the cover; it
// is written beside OUT.pdf and put in its place once complete.
//
// The text is Markdown (GitHub dialect: tables, fenced code) after a few header lines:
//   % title: User manual        the manual's name, on the cover and in the footer
//   % subtitle: ...             a line under it on the cover (may be left out)
//   % version: Version 2.4      the cover's last line
//   % contents: Contents        the heading of the table of contents
// "# " starts a numbered chapter, "## " a numbered section, "### " an unnumbered one.
// "{{version}}" is replaced by VERSION everywhere. An image "![Main window](main)" is the
// program's picture PICTURES_DIR/main_<code>.png, shrunk to the width of the text when it is
// wider; "![Open](toolbar/open)" is the toolbar image IMAGES_DIR/toolbar/open.bmp at the size
// of the text. The cover shows the program's icon, IMAGES_DIR/icons/hicolor/256x256/apps/kelta.png.
// A heading or a picture is kept on the page of the block that follows it.
// A picture, an image or a header line that cannot be found stops the run: exit status 1 with
// the reason on standard error. Needs no display (run it with QT_QPA_PLATFORM=offscreen).
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kResolution = 300;      // device pixels per inch of the PDF pages
constexpr qreal kLogicalDpi = 96.0;   // the unit of image sizes, margins and paddings
constexpr qreal kFooterMm = 9.0;      // height kept under the text for the footer
constexpr qreal kPictureScale = 0.8;  // largest size of a picture, of its pixels at 96 dpi
// Block property of the headings and pictures that must start on the page of the block after them.
constexpr int kKeepWithNext = QTextFormat::UserProperty + 1;

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QColor kInk(0x1b, 0x2b, 0x44);
const QColor kRule(0xa0, 0xa8, 0xb4);
const QColor kShade(0xee, 0xf1, 0xf5);

struct Failure {
    QString what;
};

struct Manual {
    QString code;               // fr, gb, ...
    QMap<QString, QString> header;
    QString body;               // Markdown
};

struct Heading {
    int level;                  // 1 chapter, 2 section
    QString text;               // numbered
};

Manual ReadManual(const QString &path, const QString &code, const QString &version)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Failure{QStringLiteral("cannot read ") + path};
    Manual m;
    m.code = code;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("{{version}}"), version);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype i = 0;
    static const QRegularExpression headerLine(QStringLiteral("^%\\s*([a-z]+)\\s*:\\s*(.*\\S)\\s*$"));
    for (; i < lines.size(); ++i) {
        const QRegularExpressionMatch h = headerLine.match(lines[i]);
        if (!h.hasMatch()) break;
        m.header.insert(h.captured(1), h.captured(2));
    }
    for (const char *key : {"title", "contents", "version"})
        if (!m.header.contains(QLatin1String(key)))
            throw Failure{path + QStringLiteral(": no header line \"% ") + QLatin1String(key) + QStringLiteral(": ...\"")};
    m.body = lines.mid(i).join(QLatin1Char('\n'));
    return m;
}

QTextCharFormat Font(qreal points, bool bold = false, const QString &family = kSans)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// Every character of the block gets the format merged in.
void MergeBlock(const QTextBlock &block, const QTextCharFormat &format)
{
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(format);
    c.mergeBlockCharFormat(format);
}

class Builder {
public:
    Builder(const Manual &manual, const QString &pictures, const QString &images, QPdfWriter &writer)
        : m_(manual), pictures_(pictures), images_(images), writer_(writer)
    {
        bodyWidth_ = writer.width();
        bodyHeight_ = writer.height() - kFooterMm / 25.4 * kResolution;
        textWidth_ = bodyWidth_ * kLogicalDpi / kResolution;
    }

    void Build()
    {
        doc_.setDefaultFont(QFont(kSans, 10));
        doc_.setMarkdown(m_.body, QTextDocument::MarkdownDialectGitHub);
        doc_.setDocumentMargin(0);
        StyleBlocks();
        StyleTables();
        PlaceImages();
        Number();
        Front();
        // Laid out once the text is complete: every edit of a laid-out document lays it out again.
        doc_.documentLayout()->setPaintDevice(&writer_);
        doc_.setPageSize(QSizeF(bodyWidth_, bodyHeight_));
        KeepWithNext();
        FillPageNumbers();
    }

    void Print()
    {
        QPainter p(&writer_);
        const int pages = doc_.pageCount();
        const QString footerLeft = QStringLiteral("KELTA \u2014 ") + m_.header.value(QStringLiteral("title"));
        for (int i = 0; i < pages; ++i) {
            if (i > 0) writer_.newPage();
            p.save();
            p.setClipRect(QRectF(0, 0, bodyWidth_, bodyHeight_));
            p.translate(0, -i * bodyHeight_);
            QAbstractTextDocumentLayout::PaintContext context;
            // A hair inside the page, so that the first line of the next page (which may start
            // a fraction of a pixel early) is not also drawn, clipped, at the foot of this one.
            context.clip = QRectF(0, i * bodyHeight_ + 1, bodyWidth_, bodyHeight_ - 2);
            context.palette.setColor(QPalette::Text, Qt::black);
            doc_.documentLayout()->draw(&p, context);
            p.restore();
            if (i == 0) continue;  // the cover has no footer
            const qreal top = bodyHeight_ + 0.35 * kResolution / 2.54;
            p.setPen(QPen(kRule, kResolution / 150.0));
            p.drawLine(QPointF(0, top), QPointF(bodyWidth_, top));
            QFont font(kSans);
            font.setPointSizeF(8);
            p.setFont(font);
            p.setPen(kInk);
            const QRectF line(0, top + 0.1 * kResolution / 2.54, bodyWidth_, 0.5 * kResolution / 2.54);
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, footerLeft);
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
        }
        if (!p.end()) throw Failure{QStringLiteral("cannot write the PDF of ") + m_.code};
    }

private:
    // Headings in the manual's own sizes; fenced code shaded, in a monospaced font; quotes as
    // framed notes.
    void StyleBlocks()
    {
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat bf = b.blockFormat();
            QTextCursor c(b);
            switch (bf.headingLevel()) {
                case 1:
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    bf.setTopMargin(0);
                    bf.setBottomMargin(14);
                    c.setBlockFormat(bf);
                    MergeBlock(b, Font(20, true));
                    MergeBlock(b, Colour(kInk));
                    continue;
                case 2:
                    bf.setTopMargin(16);
                    bf.setBottomMargin(6);
                    bf.setProperty(kKeepWithNext, true);
                    c.setBlockFormat(bf);
                    MergeBlock(b, Font(14, true));
                    MergeBlock(b, Colour(kInk));
                    continue;
                case 3:
                    bf.setTopMargin(10);
                    bf.setBottomMargin(4);
                    bf.setProperty(kKeepWithNext, true);
                    c.setBlockFormat(bf);
                    MergeBlock(b, Font(11.5, true));
                    continue;
                default: break;
            }
            if (bf.hasProperty(QTextFormat::BlockCodeFence) || bf.nonBreakableLines()) {
                bf.setBackground(kShade);
                bf.setLeftMargin(6);
                bf.setRightMargin(6);
                bf.setTopMargin(0);
                bf.setBottomMargin(0);
                c.setBlockFormat(bf);
                MergeBlock(b, Font(8.5, false, kMono));
                const QTextBlock next = b.next();
                const bool lastLine = !next.isValid() || !(next.blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
                                                           next.blockFormat().nonBreakableLines());
                if (lastLine) {
                    bf.setBottomMargin(8);
                    c.setBlockFormat(bf);
                }
                continue;
            }
            if (bf.hasProperty(QTextFormat::BlockQuoteLevel) && bf.intProperty(QTextFormat::BlockQuoteLevel) > 0) {
                bf.setBackground(QColor(0xfd, 0xf6, 0xe3));
                bf.setLeftMargin(14);
                bf.setRightMargin(8);
                bf.setTopMargin(4);
                bf.setBottomMargin(8);
                c.setBlockFormat(bf);
            }
            // Inline code: the monospaced font at the size of the text around it.
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.isValid() || !f.charFormat().fontFixedPitch()) continue;
                QTextCursor fc(&doc_);
                fc.setPosition(f.position());
                fc.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                QTextCharFormat mono;
                mono.setFontFamilies({kMono});
                mono.setFontPointSize(9);
                mono.setForeground(QColor(0x5a, 0x1e, 0x1e));
                fc.mergeCharFormat(mono);
            }
        }
    }

    static QTextCharFormat Colour(const QColor &c)
    {
        QTextCharFormat f;
        f.setForeground(c);
        return f;
    }

    // Tables the width of the text, thin rules, a shaded first row.
    void StyleTables()
    {
        QVector<QTextTable *> tables;
        Collect(doc_.rootFrame(), tables);
        for (QTextTable *t : tables) {
            QTextTableFormat tf = t->format();
            tf.setBorder(0.6);
            tf.setBorderBrush(kRule);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderCollapse(true);
            tf.setCellPadding(3);
            tf.setCellSpacing(0);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tf.setTopMargin(4);
            tf.setBottomMargin(10);
            tf.setHeaderRowCount(1);
            t->setFormat(tf);
            for (int col = 0; col < t->columns(); ++col) {
                QTextTableCell cell = t->cellAt(0, col);
                QTextCharFormat cf = cell.format();
                cf.setBackground(kShade);
                cell.setFormat(cf);
            }
            // A table's text one size down from the body's.
            QTextCursor c = t->firstCursorPosition();
            c.setPosition(t->lastPosition(), QTextCursor::KeepAnchor);
            QTextCharFormat small;
            small.setFontPointSize(9);
            c.mergeCharFormat(small);
        }
    }

    static void Collect(QTextFrame *frame, QVector<QTextTable *> &tables)
    {
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *t = qobject_cast<QTextTable *>(child)) tables.push_back(t);
            Collect(child, tables);
        }
    }

    // Resolves every image to the program's picture or toolbar image and sizes it. An image
    // needs a description ("![Main window](main)"): one without is dropped by the Markdown
    // reader, so the count of images read is checked against the text.
    void PlaceImages()
    {
        int placed = 0;
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            bool onlyImage = true;
            bool anyImage = false;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.isValid()) continue;
                if (!f.charFormat().isImageFormat()) {
                    if (!f.text().trimmed().isEmpty()) onlyImage = false;
                    continue;
                }
                anyImage = true;
                ++placed;
                QTextImageFormat image = f.charFormat().toImageFormat();
                const QString name = image.name();
                const bool tool = name.startsWith(QLatin1String("toolbar/"));
                const QString file = tool ? QDir(images_).filePath(name + QStringLiteral(".bmp"))
                                          : QDir(pictures_).filePath(name + QLatin1Char('_') + m_.code + QStringLiteral(".png"));
                QImage img(file);
                if (img.isNull()) throw Failure{m_.code + QStringLiteral(".md: no image ") + file};
                const QString key = QStringLiteral("kelta-image:") + file;
                doc_.addResource(QTextDocument::ImageResource, QUrl(key), img);
                image.setName(key);
                if (tool) {
                    image.setWidth(16);
                    image.setHeight(16);
                    image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                } else {
                    const qreal scale = std::min(kPictureScale, textWidth_ / img.width());
                    image.setWidth(img.width() * scale);
                    image.setHeight(img.height() * scale);
                }
                QTextCursor c(&doc_);
                c.setPosition(f.position());
                c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                c.setCharFormat(image);
            }
            if (anyImage && onlyImage) {
                QTextBlockFormat bf = b.blockFormat();
                bf.setProperty(kKeepWithNext, true);  // a picture stays with its caption
                bf.setAlignment(Qt::AlignHCenter);
                bf.setTopMargin(6);
                bf.setBottomMargin(2);
                QTextCursor(b).setBlockFormat(bf);
                // The caption that follows, when it is a paragraph in italics, is centred too.
                const QTextBlock next = b.next();
                if (next.isValid() && next.begin() != next.end() && next.begin().fragment().charFormat().fontItalic()) {
                    QTextBlockFormat nf = next.blockFormat();
                    nf.setAlignment(Qt::AlignHCenter);
                    nf.setBottomMargin(10);
                    QTextCursor(next).setBlockFormat(nf);
                    MergeBlock(next, Font(9));
                }
            }
        }
        static const QRegularExpression written(QStringLiteral("!\\[[^\\]\\n]*\\]\\([^)\\s]+\\)"));
        int wanted = 0;
        for (auto it = written.globalMatch(m_.body); it.hasNext(); it.next()) ++wanted;
        if (placed != wanted)
            throw Failure{m_.code + QStringLiteral(".md: %1 of %2 images read; each needs a description, ![text](name)")
                              .arg(placed)
                              .arg(wanted)};
    }

    // The chapters and sections, in order: the blocks of heading level 1 and 2.
    QVector<QTextBlock> HeadingBlocks() const
    {
        QVector<QTextBlock> blocks;
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            const int level = b.blockFormat().headingLevel();
            if (level == 1 || level == 2) blocks.push_back(b);
        }
        return blocks;
    }

    // "1 ", "1.1 " before the chapters and sections.
    void Number()
    {
        int chapter = 0, section = 0;
        for (const QTextBlock &b : HeadingBlocks()) {
            const int level = b.blockFormat().headingLevel();
            QString number;
            if (level == 1) {
                number = QString::number(++chapter);
                section = 0;
            } else {
                number = QString::number(chapter) + QLatin1Char('.') + QString::number(++section);
            }
            number += QStringLiteral("  ");
            headings_.push_back({level, number + b.text()});
            QTextCursor(b).insertText(number);
        }
    }

    // The cover, then the table of contents on a page of its own, before the first chapter.
    void Front()
    {
        QTextCursor c(&doc_);
        c.movePosition(QTextCursor::Start);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setHeadingLevel(0);

        // An empty block before the first one takes the cover's first line; the first chapter's
        // heading moves on unchanged.
        const QTextBlock opening = doc_.begin();
        c.insertBlock(opening.blockFormat(), opening.charFormat());
        c.movePosition(QTextCursor::Start);
        QTextBlockFormat first = centred;
        first.setTopMargin(150);
        c.setBlockFormat(first);
        c.setBlockCharFormat(Font(40, true));
        c.insertText(QStringLiteral("KELTA"), Merge(Font(40, true), Colour(kInk)));
        QTextBlockFormat sub = centred;
        sub.setTopMargin(18);
        c.insertBlock(sub);
        c.insertText(m_.header.value(QStringLiteral("title")), Merge(Font(22), Colour(kInk)));
        c.insertBlock(sub);
        const QString tagline = m_.header.value(QStringLiteral("subtitle"));
        if (!tagline.isEmpty()) c.insertText(tagline, Font(12));
        QTextBlockFormat icon = centred;
        icon.setTopMargin(60);
        c.insertBlock(icon);
        const QImage appIcon(QDir(images_).filePath(QStringLiteral("icons/hicolor/256x256/apps/kelta.png")));
        if (appIcon.isNull()) throw Failure{QStringLiteral("no program icon in ") + images_};
        {
            doc_.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kelta-image:icon")), appIcon);
            QTextImageFormat f;
            f.setName(QStringLiteral("kelta-image:icon"));
            f.setWidth(128);
            f.setHeight(128);
            c.insertImage(f);
        }
        QTextBlockFormat version = centred;
        version.setTopMargin(60);
        c.insertBlock(version);
        c.insertText(m_.header.value(QStringLiteral("version")), Font(12));

        QTextBlockFormat contents;
        contents.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        contents.setBottomMargin(12);
        c.insertBlock(contents);
        c.insertText(m_.header.value(QStringLiteral("contents")), Merge(Font(20, true), Colour(kInk)));

        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(1.5);
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                      QTextLength(QTextLength::PercentageLength, 10)});
        QTextTable *toc = c.insertTable(static_cast<int>(headings_.size()), 2, tf);
        for (int i = 0; i < headings_.size(); ++i) {
            const Heading &h = headings_[i];
            const bool chapter = h.level == 1;
            QTextCursor title = toc->cellAt(i, 0).firstCursorPosition();
            QTextBlockFormat tbf;
            tbf.setLeftMargin(chapter ? 0 : 18);
            tbf.setTopMargin(chapter && i > 0 ? 6 : 0);
            title.setBlockFormat(tbf);
            title.insertText(h.text, Font(chapter ? 10.5 : 9.5, chapter));
            QTextCursor page = toc->cellAt(i, 1).firstCursorPosition();
            QTextBlockFormat pbf;
            pbf.setAlignment(Qt::AlignRight);
            pbf.setTopMargin(tbf.topMargin());
            page.setBlockFormat(pbf);
            page.insertText(QStringLiteral("00"), Font(chapter ? 10.5 : 9.5, chapter));
            tocPages_.push_back(toc->cellAt(i, 1));
        }
        // The first chapter already starts a new page (its heading's page break).
    }

    static QTextCharFormat Merge(QTextCharFormat a, const QTextCharFormat &b)
    {
        a.merge(b);
        return a;
    }

    // The page (from 1) of a block's first line (a line that does not fit at the foot of a page
    // is moved to the next one, its block staying where it began).
    int PageOf(const QTextBlock &b) const
    {
        qreal top = doc_.documentLayout()->blockBoundingRect(b).top();
        if (const QTextLayout *l = b.layout(); l && l->lineCount() > 0) top += l->lineAt(0).y();
        // The layout keeps positions in 1/64 pixel: a page's first line may start a hair above it.
        return static_cast<int>(std::floor((top + 1) / bodyHeight_)) + 1;
    }

    // A heading or a picture at the foot of a page whose next block starts the next page moves
    // there too, with the headings and pictures just before it. From the top, the rest of the document laid out afresh after each move; then
    // checked again on a fresh layout of the whole (laid out in steps, Qt may place a line
    // otherwise than in one go).
    void KeepWithNext()
    {
        for (int round = 0; round < 3; ++round) {
            if (round > 0) doc_.markContentsDirty(0, doc_.characterCount());
            bool moved = false;
            for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
                const QTextBlock next = b.next();
                if (!next.isValid() || !b.blockFormat().boolProperty(kKeepWithNext)) continue;
                if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) continue;
                (void)doc_.pageCount();  // laid out to the end (the lines of a block are placed lazily)
                if (PageOf(b) == PageOf(next)) continue;
                // The whole chain moves: a heading just before a picture goes with it.
                QTextBlock first = b;
                for (QTextBlock p = b.previous(); p.isValid() && p.blockFormat().boolProperty(kKeepWithNext) &&
                                                  PageOf(p) == PageOf(first);
                     p = p.previous())
                    first = p;
                QTextBlockFormat bf = first.blockFormat();
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(first).setBlockFormat(bf);
                doc_.markContentsDirty(first.position(), doc_.characterCount() - first.position());
                moved = true;
            }
            if (!moved) return;
        }
    }

    void FillPageNumbers()
    {
        const QVector<QTextBlock> blocks = HeadingBlocks();
        if (blocks.size() != headings_.size()) throw Failure{m_.code + QStringLiteral(".md: headings lost on the way")};
        // All the pages first: an edit lays the document out again from the edited place on.
        QVector<int> pages;
        for (const QTextBlock &b : blocks) pages.push_back(PageOf(b));
        QTextCursor c(&doc_);
        c.beginEditBlock();
        for (int i = 0; i < pages.size(); ++i) {
            c.setPosition(tocPages_[i].firstCursorPosition().position());
            c.setPosition(tocPages_[i].lastCursorPosition().position(), QTextCursor::KeepAnchor);
            c.insertText(QString::number(pages[i]));
        }
        c.endEditBlock();
        doc_.markContentsDirty(0, doc_.characterCount());  // printed as it was checked: laid out in one go
    }

    const Manual &m_;
    QString pictures_, images_;
    QPdfWriter &writer_;
    QTextDocument doc_;
    qreal bodyWidth_ = 0, bodyHeight_ = 0, textWidth_ = 0;
    QVector<Heading> headings_;
    QVector<QTextTableCell> tocPages_;
};

void Render(const Manual &manual, const QString &pictures, const QString &images, const QString &out)
{
    QPdfWriter writer(out);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 16, 20, 12), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("KELTA \u2014 ") + manual.header.value(QStringLiteral("title")));
    writer.setCreator(QStringLiteral("KELTA"));
    Builder b(manual, pictures, images, writer);
    b.Build();
    b.Print();
}

// Qt's remark that the session has no runtime directory says nothing about the manuals.
void QuietRuntimeDirNote(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (text.startsWith(QLatin1String("QStandardPaths:"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(QuietRuntimeDirNote);
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: kelta-manual SOURCE.md PICTURES_DIR IMAGES_DIR OUT.pdf VERSION\n");
        return 2;
    }
    try {
        const QFileInfo source(args[1]);
        const QString cc = source.completeBaseName();
        const QString pdf = args[4];
        const Manual m = ReadManual(source.filePath(), cc, args[5]);
        if (!QDir().mkpath(QFileInfo(pdf).absolutePath())) throw Failure{QStringLiteral("cannot create the directory of ") + pdf};
        const QString part = pdf + QStringLiteral(".part");
        Render(m, args[2], args[3], part);
        QFile::remove(pdf);
        if (!QFile::rename(part, pdf)) throw Failure{QStringLiteral("cannot write ") + pdf};
    } catch (const Failure &f) {
        std::fprintf(stderr, "kelta-manual: %s\n", qPrintable(f.what));
        return 1;
    }
    return 0;
}
