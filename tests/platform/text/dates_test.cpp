/*
 * Checks the conversions between typed or stored text and QDate. Typed text goes through parseDate
 * and ISO text through fromIsoDate, both giving an optional that is empty on refusal. Dates return
 * to text through formatDate or isoDate, and one check closes the loop by parsing what formatDate
 * wrote.
 */
#include "platform/text/dates.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseDate, DayFirstAsTyped)
{
    struct Case {
        const char *typed;
        QDate expected;
    };
    // Two-digit years turn over at 30: 29 reads as 2029, while 30 reads as 1930.
    const Case cases[] = {
        {"5/3/2017", QDate(2017, 3, 5)},
        {"05/03/2017", QDate(2017, 3, 5)},
        {"5-3-2017", QDate(2017, 3, 5)},
        {"05.03.2017", QDate(2017, 3, 5)},
        {" 5/3/2017 ", QDate(2017, 3, 5)},
        {"05/03/17", QDate(2017, 3, 5)},
        {"1/1/00", QDate(2000, 1, 1)},
        {"31/12/29", QDate(2029, 12, 31)},
        {"1/1/30", QDate(1930, 1, 1)},
        {"31/12/99", QDate(1999, 12, 31)},
        {"29/02/2016", QDate(2016, 2, 29)},
        {"29/2/00", QDate(2000, 2, 29)},
    };
    for (const auto &c : cases) {
        const auto d = text::parseDate(QString::fromUtf8(c.typed));
        ASSERT_TRUE(d.has_value()) << c.typed;
        EXPECT_EQ(*d, c.expected) << c.typed;
    }
}

TEST(ParseDate, RefusesWhatIsNotADate)
{
    // The separators must match, the year needs two or four digits, and nothing may trail the
    // date.
    const char *refused[] = {
        "31/02/2017", "29/02/2019", "32/01/2017", "0/1/2017", "1/13/2017", "1/0/2017",
        "", "  ", "hoy", "5/3", "5/3/", "5/3-2017", "5/3/217", "5/3/20170", "2017-03-05",
        "05/03/2017 10:00", "a5/3/2017", "5//3/2017",
    };
    for (const char *typed : refused)
        EXPECT_FALSE(text::parseDate(QString::fromUtf8(typed)).has_value()) << typed;
}

TEST(DateTexts, ShownAndStoredForms)
{
    const QDate d(2017, 3, 5);
    EXPECT_EQ(text::formatDate(d), "05/03/2017");
    EXPECT_EQ(text::isoDate(d), "2017-03-05");
    EXPECT_EQ(text::fromIsoDate("2017-03-05"), d);
    EXPECT_EQ(text::parseDate(text::formatDate(d)), d);
    EXPECT_EQ(text::formatDate(QDate(987, 12, 31)), "31/12/0987");

    // An invalid QDate gives empty text.
    EXPECT_EQ(text::formatDate(QDate()), QString());
    EXPECT_EQ(text::isoDate(QDate()), QString());
    EXPECT_FALSE(text::fromIsoDate("2017-02-31").has_value());
    // Stored dates need zero-padded months and days, unlike typed ones.
    EXPECT_FALSE(text::fromIsoDate("2017-3-5").has_value());
    EXPECT_FALSE(text::fromIsoDate("05/03/2017").has_value());
    EXPECT_FALSE(text::fromIsoDate("").has_value());
}

}  // namespace
