// The column model: ticks, sort option and direction turned into grid
// columns, select lists and totals boxes, and the printed width of a listing.
#include "listings/columnas.h"

#include <gtest/gtest.h>

using namespace Listados;

namespace {

// Eleven field slots and two amounts, as a listing of articles with sums.
Modelo modeloDePrueba()
{
    // The per-slot lists share one numbering: 0 to 19 are fields, 20 and 21 the two amounts. Slots
    // 11 to 19 are unused and have width 0.
    Modelo m;
    m.Linea = {12, 40, 15, 15, 9, 8, 8, 9, 9, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 11};
    // What goes into the select list. The margin has nested brackets and an alias, which makes it
    // the hard case for grouping and sorting.
    m.DCampos = {"COD_ART", "DES_ART", "FAM_ART", "PRO_ART", "PVD_ART",
                 "(PVP1_ART / (1 + (IVA_ART / 100))-PVD_ART) AS MARGEN_ART", "IVA_ART",
                 "PVP1_ART / (1 + (IVA_ART / 100)) AS PVPSINIVA_ART", "PVP1_ART", "STK_ART", "STKM_ART"};
    // The result names, in the same order as DCampos; entry 5 is the alias of expression 5.
    m.DField = {"COD_ART", "DES_ART", "FAM_ART", "PRO_ART", "PVD_ART", "MARGEN_ART", "IVA_ART",
                "PVPSINIVA_ART", "PVP1_ART", "STK_ART", "STKM_ART"};
    m.TCampos = {"SUM(PVD_ART) AS S_PVD", "SUM(STK_ART) AS S_STK"};
    m.TField = {"S_PVD", "S_STK"};
    // 0 aligns left and 1 right. Of the amounts, the first is right-aligned and the second
    // left-aligned, so a mix-up would show.
    m.DJustif = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    m.DFormato = {"", "", "", "", "###,###,##0.00", "###,###,##0.00"};
    // Pads the list to 20 entries, so that the formats of the amounts land in slots 20 and 21.
    while (m.DFormato.size() < 20)
        m.DFormato << QString();
    m.DFormato << "###,##0.00" << "#,##0";
    m.DFormatoTipoExcel = m.DFormato;
    // The Excel formats differ from the printed ones in slots 0 and 21 only, which lets the tests
    // tell the two lists apart.
    m.DFormatoTipoExcel[0] = "@";
    m.DFormatoTipoExcel[21] = "0";
    return m;
}

// Builds the ticks from slot numbers. Each caption carries its own index, so a test can see which
// slot a heading came from.
Marcas marcas(std::initializer_list<int> campos, std::initializer_list<int> cantidades, int orden = 0)
{
    Marcas mk;
    for (int i = 0; i < MaxCampos; ++i)
        mk.captionsCampos << QStringLiteral("Campo %1").arg(i);
    for (int j = 0; j < MaxCantidades; ++j)
        mk.captionsCantidades << QStringLiteral("Cantidad %1").arg(j);
    for (int i : campos)
        mk.campos[i] = true;
    for (int j : cantidades)
        mk.cantidades[j] = true;
    mk.orden = orden;
    return mk;
}

TEST(ColumnModel, TickedFieldsBecomeColumnsInSlotOrderAndTheRestIsHidden)
{
    Modelo m = modeloDePrueba();
    // The ticks are given as 5, 0, 9 on purpose: the columns must come out as 0, 5, 9. Sort option
    // 5 is the margin.
    const Preparacion p = Preparar_Columnas(m, marcas({5, 0, 9}, {}, 5));
    ASSERT_EQ(p.NumColumnas, 3);
    EXPECT_EQ(p.Columnas[0].Cabecera, "Campo 0");
    EXPECT_EQ(p.Columnas[0].Campo, "COD_ART");
    // The grid width is a hundred times the model's: 12 becomes 1200, and slot 9 with 7 becomes
    // 700 below.
    EXPECT_EQ(p.Columnas[0].Ancho, 1200);
    EXPECT_EQ(p.Columnas[1].Campo, "MARGEN_ART");
    EXPECT_EQ(p.Columnas[1].Alineacion, Derecha);
    EXPECT_EQ(p.Columnas[1].Formato, "###,###,##0.00");
    EXPECT_EQ(p.Columnas[2].Ancho, 700);
    for (int k = 3; k < MaxColumnas; ++k)
        EXPECT_TRUE(p.Columnas[k].Oculta) << k;
    EXPECT_EQ(p.Campos, "COD_ART , (PVP1_ART / (1 + (IVA_ART / 100))-PVD_ART) AS MARGEN_ART , STK_ART");
    // Grouping takes the expressions, the sort the result name.
    EXPECT_EQ(p.Agrupacion, "COD_ART , (PVP1_ART / (1 + (IVA_ART / 100))-PVD_ART) , STK_ART");
    EXPECT_EQ(p.Orden, "MARGEN_ART");
    EXPECT_EQ(p.Direccion, " ASC");
    EXPECT_TRUE(p.Cantidades.isEmpty());
    // Preparar_Columnas also writes the formats of the chosen columns back into the model, by
    // column and not by slot, filled up to MaxColumnas.
    EXPECT_EQ(m.DFormatoImprimir.mid(0, 3), (QStringList{"", "###,###,##0.00", ""}));
    EXPECT_EQ(m.DFormatoExcel.mid(0, 3), (QStringList{"@", "###,###,##0.00", ""}));
    EXPECT_EQ(m.DFormatoImprimir.size(), MaxColumnas);
}

TEST(ColumnModel, AmountsGoToTheTotalsAndToColumnsOnlyWithTotalesEnColumnas)
{
    for (bool enColumnas : {false, true}) {
        SCOPED_TRACE(enColumnas);
        Modelo m = modeloDePrueba();
        m.Totales_en_Columnas = enColumnas;
        Marcas mk = marcas({0, 1}, {0, 1});
        mk.descendente = true;
        const Preparacion p = Preparar_Columnas(m, mk);
        // The text starts with a comma because it is appended straight after the field list.
        EXPECT_EQ(p.Cantidades, " , SUM(PVD_ART) AS S_PVD , SUM(STK_ART) AS S_STK");
        EXPECT_EQ(p.Direccion, " DESC");
        // The totals boxes are the same in both rounds; only the grid depends on
        // Totales_en_Columnas.
        const auto cajas = Preparar_Totales(m, mk);
        EXPECT_TRUE(cajas[0].Visible);
        EXPECT_EQ(cajas[0].Etiqueta, "Cantidad 0");
        EXPECT_EQ(cajas[0].Campo, "S_PVD");
        EXPECT_EQ(cajas[0].Alineacion, Derecha);
        EXPECT_EQ(cajas[1].Campo, "S_STK");
        EXPECT_EQ(cajas[1].Formato, "#,##0");
        for (int k = 2; k < MaxCantidades; ++k)
            EXPECT_FALSE(cajas[k].Visible) << k;
        if (!enColumnas) {
            EXPECT_EQ(p.NumColumnas, 2);
            EXPECT_TRUE(p.Columnas[2].Oculta);
        } else {
            ASSERT_EQ(p.NumColumnas, 4);
            // The amounts follow the ticked fields, so with two fields they take columns 2 and 3.
            EXPECT_EQ(p.Columnas[2].Campo, "S_PVD");
            EXPECT_EQ(p.Columnas[2].Ancho, 1000);
            EXPECT_EQ(p.Columnas[3].Ancho, 1100);
            EXPECT_EQ(p.Columnas[3].Alineacion, Izquierda);
            EXPECT_EQ(m.DFormatoImprimir.mid(2, 2), (QStringList{"###,##0.00", "#,##0"}));
            // Slot 21 has "0" for Excel and "#,##0" for print, which proves that each list is read
            // from its own source.
            EXPECT_EQ(m.DFormatoExcel[3], "0");
        }
    }
}

TEST(ColumnModel, AnUntickedFieldIsNeverTheSortKeyAndWidthZeroGivesNoColumn)
{
    Modelo m = modeloDePrueba();
    // Option 5 stays selected after its field was unticked.
    Preparacion p = Preparar_Columnas(m, marcas({2, 3}, {}, 5));
    // The key falls back to slot 2, the first ticked field, because a sort on slot 5 would name a
    // column that is not selected.
    EXPECT_EQ(p.Orden, "FAM_ART");
    // No field ticked: no key at all.
    p = Preparar_Columnas(m, marcas({}, {0}, 0));
    EXPECT_TRUE(p.Orden.isEmpty());
    EXPECT_EQ(p.NumColumnas, 0);
    // Amounts of width 0 (the book's) reach the totals, not the grid.
    m.Totales_en_Columnas = true;
    // Slot 20 is the first amount. With width 0 it leaves no gap: S_STK moves up to column 1, next
    // to COD_ART.
    m.Linea[20] = 0;
    p = Preparar_Columnas(m, marcas({0}, {0, 1}));
    ASSERT_EQ(p.NumColumnas, 2);
    EXPECT_EQ(p.Columnas[1].Campo, "S_STK");
    EXPECT_EQ(Preparar_Totales(m, marcas({0}, {0, 1}))[0].Campo, "S_PVD");
}

TEST(ColumnModel, SinAliasCutsOnlyTheOuterAlias)
{
    EXPECT_EQ(sinAlias("COD_ART"), "COD_ART");
    EXPECT_EQ(sinAlias("PVP1_ART / (1 + (IVA_ART / 100)) AS PVPSINIVA_ART"), "PVP1_ART / (1 + (IVA_ART / 100))");
    // The AS inside the brackets has to stay and only the outer one goes, whatever its case.
    EXPECT_EQ(sinAlias("CAST(X AS TEXT) as Y"), "CAST(X AS TEXT)");
    // An AS inside a quoted text is data and not an alias.
    EXPECT_EQ(sinAlias("'A AS B'"), "'A AS B'");
}

TEST(PrintedWidth, CountsEveryColumnFromTheMarginRoundingHalfToEvenAtEachStep)
{
    struct Caso {
        QList<int> anchos;
        int anchura;
        const char *orientacion;
    };
    // The figures fit a margin of 7 plus, for each column, its width / 50 + 2. So 1000 gives 7 +
    // 22 = 29, and 1025 adds 22.5: 51.5 rounds to 52, then 74.5 to 74. Rounding only at the end
    // would give another result. Portrait reaches up to 202 and landscape up to 284.
    const Caso casos[] = {
        {{1000}, 29, "Impresion en Vertical"},
        {{1000, 1025}, 52, "Impresion en Vertical"},  // 51.5 -> 52
        {{1000, 1025, 1025}, 74, "Impresion en Vertical"},  // 74.5 -> 74
        {{1500, 1025, 1025}, 84, "Impresion en Vertical"},  // column 0 counts
        {{9650}, 202, "Impresion en Vertical"},
        {{9700}, 203, "Impresion en Horizontal"},
        {{13750}, 284, "Impresion en Horizontal"},
        {{13800}, 285, "Fuera del area de impresion"},
        {{1000, 4000, 4000, 1100}, 29 + 82 + 82 + 24, "Impresion en Horizontal"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.anchura);
        EXPECT_EQ(Anchura_Impresa(c.anchos), c.anchura);
        EXPECT_EQ(Orientacion(Anchura_Impresa(c.anchos)), QString::fromLatin1(c.orientacion));
    }
}

}  // namespace
