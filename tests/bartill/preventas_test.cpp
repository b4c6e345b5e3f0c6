// The rules of a bar table's lines that need no window: totals, the table
// number typed on the keypad and the checks of the manual article.
#include "bartill/preventas.h"
#include "platform/ui/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

using Preventas::Linea;

Linea linea(double unidades, const char *precio, double iva)
{
    Linea l;
    l.UNID_PREV = unidades;
    l.PVP_PREV = *db::Money::parse(QString::fromLatin1(precio));
    l.IVA_PREV = iva;
    return l;
}

QString dos(const std::optional<db::Money> &m) { return m ? m->format(QStringLiteral("#,###0.00")) : QStringLiteral("-"); }

TEST(Preventas, TotalesSumanImporteBaseEIva)
{
    const auto t = Preventas::Totales_Lineas({linea(2, "1,50", 10), linea(1, "3", 21), linea(1, "2", 21)});
    EXPECT_EQ(dos(t.TOTAL), QStringLiteral("8,00"));
    EXPECT_EQ(dos(t.BASE), QStringLiteral("6,86"));
    EXPECT_EQ(dos(t.CANT_IVA), QStringLiteral("1,14"));
    // The total exact; base and VAT the exact sums rounded once to cents.
    EXPECT_EQ(t.TOTAL->units(), 80000);
    EXPECT_EQ(t.BASE->units(), 68600);
    EXPECT_EQ(t.CANT_IVA->units(), 11400);
    // Each line's base at four decimals first (0,7025 twice) showed 1,41 for
    // the exact 1,404958...; one line of 2 units the same.
    for (const auto &lineas : {QList<Linea>{linea(1, "0,85", 21), linea(1, "0,85", 21)},
                               QList<Linea>{linea(2, "0,85", 21)}}) {
        const auto dos85 = Preventas::Totales_Lineas(lineas);
        EXPECT_EQ(dos(dos85.BASE), QStringLiteral("1,40"));
        EXPECT_EQ(dos(dos85.CANT_IVA), QStringLiteral("0,30"));
    }

    // Many small amounts add up without drift; thousands are grouped.
    QList<Linea> muchas(1000, linea(1, "1,10", 0));
    muchas.append(linea(0.5, "2", 21));
    const auto m = Preventas::Totales_Lineas(muchas);
    EXPECT_EQ(dos(m.TOTAL), QStringLiteral("1.101,00"));

    const auto vacia = Preventas::Totales_Lineas({});
    EXPECT_FALSE(vacia.TOTAL || vacia.BASE || vacia.CANT_IVA);

    // A rate of -100 has no base: the line counts in the total only.
    const auto rara = Preventas::Totales_Lineas({linea(1, "5", -100), linea(1, "1,21", 21)});
    EXPECT_EQ(dos(rara.TOTAL), QStringLiteral("6,21"));
    EXPECT_EQ(dos(rara.BASE), QStringLiteral("1,00"));
    EXPECT_FALSE(Preventas::Calculable({linea(1, "5", -100)}));

    // 10^15 units of an article totalled -344.674.407.370.955,16: sums the
    // money type cannot hold give no figure at all.
    const auto enorme = Preventas::Totales_Lineas({linea(1e15, "2", 10)});
    EXPECT_TRUE(enorme.Fuera_De_Rango);
    EXPECT_FALSE(enorme.TOTAL || enorme.BASE || enorme.CANT_IVA);
    EXPECT_FALSE(Preventas::Calculable({linea(1, "500000000000000", 10), linea(1, "500000000000000", 10)}));
    EXPECT_TRUE(Preventas::Calculable({linea(1, "500000000000000", 10)}));
}

TEST(Preventas, NumeroDeMesaTecleado)
{
    const struct {
        const char *tecleado;
        std::optional<qint16> mesa;
    } Casos[] = {{"012", 12},   {"0", 0},          {"", 0},           {"3,7", 3},          {"0,5", 0},
                 {"32767", 32767}, {"32767,9", 32767}, {"32768", std::nullopt}, {",", std::nullopt},
                 {",,", std::nullopt}, {"1,2,", std::nullopt}};
    for (const auto &c : Casos) {
        QString error;
        const auto mesa = Preventas::Leer_Mesa(QString::fromLatin1(c.tecleado), &error);
        EXPECT_EQ(mesa, c.mesa) << c.tecleado;
        EXPECT_EQ(error.isEmpty(), c.mesa.has_value()) << c.tecleado;
    }
    EXPECT_EQ(Preventas::Display_Mesa(0), QStringLiteral("BARRA"));
    EXPECT_EQ(Preventas::Display_Mesa(120), QStringLiteral("120"));
}

TEST(Preventas, ArticuloManualCompruebaEnOrden)
{
    const struct {
        Preventas::Manual cajas;
        const char *mensaje;
        ui::Icon icono;
    } Casos[] = {
        {{"", "", "", "", ""}, "Ponga un concepto al articulo", ui::Icon::Exclamation},
        {{"", "caña", "1", "10", ""}, "faltan datos por introducir", ui::Icon::Exclamation},
        {{"", "caña", "", "10", "2"}, "faltan datos por introducir", ui::Icon::Exclamation},
        {{"", "caña", "dos", "x", "y"}, "El campo Unid. no es correcto.", ui::Icon::Information},
        {{"", "caña", "2", "x", "y"}, "El campo IVA no es correcto.", ui::Icon::Information},
        {{"", "caña", "2", "10", ",,"}, "El campo Precio/Unid. no es correcto.", ui::Icon::Information},
        // What the table's sums cannot hold: a price beyond the money type
        // (it was stored as -844674407370956), units whose amount is beyond
        // it, alone or with the table's other line, and a rate of -100.
        {{"", "caña", "1", "10", "999999999999999"}, "El campo Precio/Unid. no es correcto.", ui::Icon::Information},
        {{"", "caña", "1000000000000000", "10", "1"}, "El campo Unid. no es correcto.", ui::Icon::Information},
        {{"", "caña", "1", "10", "500000000000000"}, "El campo Unid. no es correcto.", ui::Icon::Information},
        {{"", "caña", "1", "-100", "1"}, "El campo IVA no es correcto.", ui::Icon::Information},
    };
    const QList<Linea> mesa = {linea(1, "500000000000000", 10)};
    for (const auto &c : Casos) {
        ui::ScriptedDialogs dialogs;
        ui::ScopedProvider scope{dialogs};
        EXPECT_FALSE(Preventas::Articulo_Manual(3, c.cajas, mesa));
        ASSERT_EQ(dialogs.asked().size(), 1u) << c.mensaje;
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogs.last().icon, c.icono);
        EXPECT_EQ(dialogs.last().title, ui::applicationTitle());
    }
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    const auto s = Preventas::Articulo_Manual(3, {"ab12", "tapa ñora", "-2", "0", "3,5"}, mesa);
    ASSERT_TRUE(s);
    EXPECT_TRUE(dialogs.asked().empty());
    ASSERT_EQ(s->params.size(), 6);
    EXPECT_EQ(s->params[0].toString(), QStringLiteral("3"));
    EXPECT_EQ(s->params[1].toString(), QStringLiteral("AB12"));
    EXPECT_EQ(s->params[2].toString(), QStringLiteral("TAPA ÑORA"));
    EXPECT_EQ(s->params[3].toDouble(), -2.0);
}

}  // namespace
