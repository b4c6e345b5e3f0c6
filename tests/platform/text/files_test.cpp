/*
 * Checks text storage at byte level: characters to Windows-1252, lines to files, and values to
 * their quoted form. The line file tests go through a temporary folder. Raw bytes are read or
 * written by the two helpers rather than by the functions under test, so a mistake shared by
 * writeLines and readLines cannot cancel itself out.
 */
#include "platform/text/linefiles.h"
#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison with
// expected bytes.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Must return void, because the ASSERT macros leave the function with a plain return. A failure
// here ends this helper, not the calling test.
void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(Windows1252, EncodesAndDecodes)
{
    EXPECT_EQ(text::toWindows1252(QStringLiteral("€ñÑáü")), QByteArray("\x80\xF1\xD1\xE1\xFC"));
    EXPECT_EQ(text::toWindows1252(QStringLiteral("“x” – ‰ Ÿ")), QByteArray("\x93x\x94 \x96 \x89 \x9F"));
    EXPECT_EQ(text::fromWindows1252(QByteArray("\x80\xF1")), QStringLiteral("€ñ"));
    // Outside the code page: one '?' per character, also beyond the BMP.
    EXPECT_EQ(text::toWindows1252(QStringLiteral("a日b😀c")), QByteArray("a?b?c"));
}

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    // Includes bytes to which Windows-1252 assigns no printable character, such as 0x81. They too
    // must decode to something that encodes back to the same byte.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString decoded = text::fromWindows1252(all);
    // One QChar per byte, which is what lets the next checks use the byte value as index.
    EXPECT_EQ(decoded.size(), 256);
    EXPECT_EQ(decoded[0x80], QChar(0x20AC));
    EXPECT_EQ(decoded[0xF1], QChar(u'ñ'));
    EXPECT_EQ(text::toWindows1252(decoded), all);
}

TEST(LineFiles, WritesWindows1252WithCrLfAndReadsItBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("CONFIG.CFG");
    const QStringList lines{text::quoted("Precio €"), text::quoted("Año"), text::quoted("")};

    QString error;
    ASSERT_TRUE(text::writeLines(path, lines, &error)) << error.toStdString();
    // Each line ends in CR LF, the last one included. The hex escapes stop correctly because
    // neither the quote nor 'o' is a hex digit.
    EXPECT_EQ(bytesOf(path), QByteArray("\"Precio \x80\"\r\n\"A\xF1o\"\r\n\"\"\r\n"));

    const auto read = text::readLines(path);
    ASSERT_TRUE(read.has_value());
    // Lines come back with their quotes still on; removing them is a separate step for the caller.
    EXPECT_EQ(*read, lines);
    EXPECT_EQ(text::unquoted(read->at(0)), "Precio €");
    EXPECT_EQ(text::unquoted(read->at(2)), "");
}

TEST(LineFiles, WritingReplacesTheWholeFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("version.txt");
    // The old content is longer than the new, so a write that did not truncate would leave a
    // visible tail.
    putBytes(path, "\"old\"\r\n\"longer content\"\r\n\"more\"\r\n");
    ASSERT_TRUE(text::writeLines(path, {text::quoted("26.12.17")}));
    EXPECT_EQ(bytesOf(path), QByteArray("\"26.12.17\"\r\n"));
}

TEST(LineFiles, SplitsLinesTolerantly)
{
    struct Case {
        QByteArray raw;
        QStringList lines;
    };
    // A line end closes a line and does not open another: "\r\n" is one empty line, whereas an
    // empty file has none.
    const Case cases[] = {
        {"\"uno\"\r\n\"dos\"", {"\"uno\"", "\"dos\""}},  // no final line end
        {"\"uno\"\r\n\"dos\"\r\n", {"\"uno\"", "\"dos\""}},
        {"a\nb\n", {"a", "b"}},                          // lone LF
        {"a\r\n\r\nb", {"a", "", "b"}},                  // empty line kept
        {"\r\n", {""}},
        {"", {}},
        {"a\rb\r\n", {"a\rb"}},                          // lone CR is not a line end
        {"\xA3\x80", {"£€"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("lines.cfg");
    for (const auto &c : cases) {
        putBytes(path, c.raw);
        const auto read = text::readLines(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.lines) << c.raw.toStdString();
    }
}

TEST(LineFiles, ReportsFilesThatCannotBeUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file gives no value, which differs from the empty list of an empty file.
    EXPECT_FALSE(text::readLines(dir.filePath("missing.cfg")).has_value());

    QString error;
    // Missing parent folders are not created; the write fails and fills the error text.
    EXPECT_FALSE(text::writeLines(dir.filePath("no/such/folder/x.cfg"), {"a"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(LineFiles, Quoting)
{
    EXPECT_EQ(text::quoted("ABC"), "\"ABC\"");
    EXPECT_EQ(text::quoted("a\"b"), "\"a\"b\"");  // nothing escaped
    // Blanks outside the quotes are dropped, those inside are kept. A lone quote stays, since it
    // cannot be both the opening and the closing one.
    EXPECT_EQ(text::unquoted("  \"ABC\"  "), "ABC");
    EXPECT_EQ(text::unquoted("\" spaced \""), " spaced ");
    EXPECT_EQ(text::unquoted("plain"), "plain");
    EXPECT_EQ(text::unquoted("\""), "\"");
}

}  // namespace
