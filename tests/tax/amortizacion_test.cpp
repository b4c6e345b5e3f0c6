/*
 * Checks the amortisation calculation and the register table that keeps its results. The first two
 * tests are tables of typed texts passed to Calcular, which answers with a variant: either a
 * Resultado of formatted texts or a Fallo naming the input it could not use. The last test
 * calculates nothing: it fills T_BINVERSION in a new data base and reads it back grouped by
 * provision account. Each test builds its own data, so they can run in any order.
 */
#include "tax/amortizacion.h"

#include "platform/db/dates.h"
#include "platform/db/money.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

using Amortizacion::Fallo;

TEST(Amortizacion, PlanEndExerciseAndAmortisedByDays)
{
    struct Caso {
        const char *P, *V, *I, *U;
        const char *fin, *ejercicio, *amortizado;
    };
    // The rows can be checked by hand: 50 % a year gives a plan of 730 days counting both ends, so
    // a value of 730 amortises 1,00 a day. From 01/07/2017 to 31/12/2017 there are 184 days, hence
    // 184,00; going on to 31/12/2018 adds the 365 of that year, the exercise being the calendar
    // year of the last date, and the total becomes 549,00.
    const Caso casos[] = {
        {"50", "730", "01/01/2017", "31/12/2017", "31/12/2018", "365,00", "365,00"},
        {"50", "730", "01/07/2017", "31/12/2017", "30/06/2019", "184,00", "184,00"},
        {"50", "730", "01/07/2017", "31/12/2018", "30/06/2019", "365,00", "549,00"},
        // After the plan's end: the exercise stops at it, the three years add up to V.
        {"50", "730", "01/07/2017", "31/12/2019", "30/06/2019", "181,00", "730,00"},
        // The last date on the end counts the end.
        {"50", "730", "01/07/2017", "30/06/2019", "30/06/2019", "181,00", "730,00"},
        // A whole leap year counts 366 days; the plan crossing 29 February ends a day earlier.
        {"50", "730", "01/07/2019", "31/12/2020", "29/06/2021", "366,00", "550,00"},
        {"10", "12.000", "01/03/2019", "31/12/2019", "25/02/2029", "1.006,03", "1.006,03"},
        {"10", "12.000", "01/03/2019", "31/12/2020", "25/02/2029", "1.203,29", "2.209,32"},
        // 1 % a year: a plan of 36.499 days, beyond a 16-bit count.
        {"1", "1000", "01/01/2017", "31/12/2017", "07/12/2116", "10,00", "10,00"},
        // A last date before the start amortises nothing, never a negative amount.
        {"50", "730", "01/07/2017", "01/06/2017", "30/06/2019", "0,00", "0,00"},
        // A last date in a year after the plan ended: nothing in that exercise.
        {"50", "730", "01/07/2017", "31/12/2021", "30/06/2019", "0,00", "730,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.P) + " " + c.V + " " + c.I + " " + c.U);
        const auto r = Amortizacion::Calcular({QString::fromLatin1(c.P), QString::fromLatin1(c.V),
                                               QString::fromLatin1(c.I), QString::fromLatin1(c.U)});
        // Must be the fatal check, because std::get on the other alternative throws. A failure
        // ends the whole test, so the rows after it are not tried.
        ASSERT_TRUE(std::holds_alternative<Amortizacion::Resultado>(r));
        const auto &v = std::get<Amortizacion::Resultado>(r);
        EXPECT_EQ(v.fin, QString::fromLatin1(c.fin));
        EXPECT_EQ(v.ejercicio, QString::fromLatin1(c.ejercicio));
        EXPECT_EQ(v.amortizado, QString::fromLatin1(c.amortizado));
    }
}

TEST(Amortizacion, InputsItCannotUse)
{
    struct Caso {
        const char *P, *V, *I, *U;
        Fallo fallo;
    };
    // Each row spoils one input and keeps the other three usable, so the expected Fallo does not
    // depend on the order of the checks. 31/06/2017 is well formed, but June has 30 days.
    const Caso casos[] = {
        {"50", "730", "01/07/2017", "", Fallo::FaltanDatos},
        {"", "730", "01/07/2017", "31/12/2017", Fallo::FaltanDatos},
        {"0", "730", "01/07/2017", "31/12/2017", Fallo::Porcentaje},
        {"-5", "730", "01/07/2017", "31/12/2017", Fallo::Porcentaje},
        {"50", "0", "01/07/2017", "31/12/2017", Fallo::Valor},
        // No "." to "," here: 730.5 is not read as 7305.
        {"50", "730.5", "01/07/2017", "31/12/2017", Fallo::Valor},
        {"50", "730", "31/06/2017", "31/12/2017", Fallo::Inicio},
        {"50", "730", "01/07/2017", "fin", Fallo::Ultima},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.P) + "|" + c.V + "|" + c.I + "|" + c.U);
        const auto r = Amortizacion::Calcular({QString::fromLatin1(c.P), QString::fromLatin1(c.V),
                                               QString::fromLatin1(c.I), QString::fromLatin1(c.U)});
        ASSERT_TRUE(std::holds_alternative<Fallo>(r));
        EXPECT_EQ(std::get<Fallo>(r), c.fallo);
    }
}

}  // namespace

namespace {

// The year-end booking reads the register by name, per provision account.
TEST(AmortizacionDb, TheRegisterIsReadByNamePerProvisionAccount)
{
    // Declared before the connection so that it is destroyed after it: on SQLite the data-base
    // file lies in the current folder.
    TempProgramFolder folder;
    db::Connection c(testdb::fresh(QStringLiteral("1.mdb")));
    QString error;
    // A fresh data base is empty; this call gives it the tables, T_BINVERSION among them, so it
    // must come before the inserts.
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    const struct {
        const char *amort, *nombre, *dot;
        double valor;
    } bienes[] = {{"281600001", "Mesa", "681000000", 184}, {"281700001", "Ordenador", "681000000", 365.5},
                  {"281000001", "Licencia", "680000000", 10}};
    for (const auto &b : bienes)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_BINVERSION (C_Amort, N_Amort, C_Dot, V_Amort, F_Ult, F_Fin) "
                                          "VALUES (?, ?, ?, ?, '2017-12-31', '2019-06-30')"),
                           {QString::fromLatin1(b.amort), QString::fromLatin1(b.nombre), QString::fromLatin1(b.dot),
                            b.valor}))
            << c.lastError().toStdString();
    QStringList dots;
    auto distintos = c.select(QStringLiteral("SELECT DISTINCT C_Dot FROM T_BINVERSION ORDER BY C_Dot"));
    ASSERT_TRUE(distintos);
    while (distintos->next())
        dots << distintos->value(0).toString();
    QStringList leido;
    // The outer order by C_Dot and the inner one by C_Amort fix the sequence of the lines: the
    // licence is inserted last but comes out first, its account 680000000 being the lowest.
    for (const QString &dot : std::as_const(dots)) {
        auto q = c.select(QStringLiteral("SELECT C_Amort, N_Amort, V_Amort, F_Ult, F_Fin FROM T_BINVERSION "
                                         "WHERE C_Dot = ? ORDER BY C_Amort"),
                          {dot});
        ASSERT_TRUE(q);
        while (q->next())
            leido << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(dot, q->value(0).toString(), q->value(1).toString(),
                              db::Money::fromVariant(q->value(2))->toDecimalText(),
                              db::fromDbDate(q->value(3))->toString(Qt::ISODate),
                              db::fromDbDate(q->value(4))->toString(Qt::ISODate));
    }
    EXPECT_EQ(leido, (QStringList{"680000000 281000001 Licencia 10.0000 2017-12-31 2019-06-30",
                                  "681000000 281600001 Mesa 184.0000 2017-12-31 2019-06-30",
                                  "681000000 281700001 Ordenador 365.5000 2017-12-31 2019-06-30"}));
}

}  // namespace
