// The template data of the accounts: the chart's group accounts and the two
// statement layouts, loaded from schema/ into a fresh data base of the engine
// under test. Every failure names the row it is about.

#include "platform/db/connection.h"
#include "platform/print/surface.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One row of a layout table. The fields stand in the order of the columns that filas() selects,
// because it fills them by position. cAso holds the account number that the heading adds up, and
// signo the code for the side on which its balance counts.
struct Fila {
    int id;
    QString indice, texto, cAso, signo;
    // Names the row in failure messages: id 5 with A1, 600 and D gives "row 5 (A1, 600, D)". The
    // last three values go in with one arg() call, so a percent sign inside one of them is not
    // taken for a place marker.
    std::string donde() const
    {
        return QStringLiteral("row %1 (%2, %3, %4)").arg(id).arg(indice, cAso, signo).toStdString();
    }
};

// Reads a layout table in id order, which lets two data bases be compared row by row. A failed
// query gives an empty list and no error of its own, so callers have to check for emptiness or
// size. A NULL column arrives as an empty string. The table name is put into the SQL text, since a
// name can't be a bound value.
std::vector<Fila> filas(db::Connection &c, const QString &tabla)
{
    std::vector<Fila> r;
    auto q = c.select(QStringLiteral("SELECT id, Indice, TEXTO_IND, C_ASO, SIGNO FROM %1 ORDER BY id").arg(tabla));
    if (!q)
        return r;
    while (q->next())
        r.push_back({q->value(0).toInt(), q->value(1).toString(), q->value(2).toString(), q->value(3).toString(),
                     q->value(4).toString()});
    return r;
}

// Maps each account to its description, sorted by account. A failed query gives an empty map, the
// same as an empty chart.
QMap<QString, QString> cuentas(db::Connection &c)
{
    QMap<QString, QString> r;
    auto q = c.select(QStringLiteral("SELECT COD_CUENTA, DESCRIPCION FROM T_CUENTAS"));
    while (q && q->next())
        r.insert(q->value(0).toString(), q->value(1).toString());
    return r;
}

// Headings of the profit-and-loss account: A codes are the debit side, B codes the credit side.
// The tests only ask whether a code is in the list, so its order has no effect.
const QStringList CodigosPyG = {QStringLiteral("A1"),  QStringLiteral("A2"),  QStringLiteral("A3"),  QStringLiteral("A4"),
                                QStringLiteral("A5"),  QStringLiteral("A6"),  QStringLiteral("A7"),  QStringLiteral("A8"),
                                QStringLiteral("A9"),  QStringLiteral("A10"), QStringLiteral("A11"), QStringLiteral("A12"),
                                QStringLiteral("A13"), QStringLiteral("A14"), QStringLiteral("A15"), QStringLiteral("B1"),
                                QStringLiteral("B2"),  QStringLiteral("B3"),  QStringLiteral("B4"),  QStringLiteral("B5"),
                                QStringLiteral("B6"),  QStringLiteral("B7"),  QStringLiteral("B8"),  QStringLiteral("B9"),
                                QStringLiteral("B10"), QStringLiteral("B11"), QStringLiteral("B12"), QStringLiteral("B13")};

// Headings of the balance sheet, where the first letter gives the side: A for assets, P for the
// other one. The space that ends the first literal is needed, as adjacent literals are joined:
// without it split() would yield one code "PDIIADIII".
const QStringList CodigosBalance = QStringLiteral(
    "AA PA PAI PAII PAIII PAIV PAV PAVI PAVII AB PB ABI ABII ABIII ABIV ABV ABVI AC PC AD PD ADI PDI ADII PDII "
    "ADIII PDIII ADIV PDIV ADV PDV ADVI ADVII PE PEI PEII PEIII PEIV PEV PEVI PEVII").split(u' ');

// Headings printed as text alone: the five titles, and the two lines on
// which the model names no account.
const QSet<QString> SoloTexto = {QStringLiteral("PA"), QStringLiteral("AB"),   QStringLiteral("AD"),
                                 QStringLiteral("PD"), QStringLiteral("PE"),   QStringLiteral("ABVI"),
                                 QStringLiteral("ADV")};

class PlantillaDb : public ::testing::Test {
protected:
    // Completar_Base() creates and fills the tables, so it has to succeed before the three reads.
    // The layouts must not be empty, because the tests loop over their rows and many checks would
    // pass without looking at anything.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
        chart = cuentas(c);
        pyg = filas(c, QStringLiteral("T_Perdygana"));
        balance = filas(c, QStringLiteral("T_Balance"));
        ASSERT_FALSE(pyg.empty());
        ASSERT_FALSE(balance.empty());
    }

    // Declared before the connection so that it exists when 1.mdb is opened and is removed only
    // after the connection is closed.
    TempProgramFolder folder;
    db::Connection c{testdb::fresh(QStringLiteral("1.mdb"))};
    QMap<QString, QString> chart;
    std::vector<Fila> pyg, balance;
};

TEST_F(PlantillaDb, EveryGroupOfTheLayoutsIsANamedChartAccount)
{
    for (const Fila &f : pyg) {
        // Profit-and-loss rows may name a three-digit group or one of its four-digit accounts;
        // balance sheet rows with an account name three digits only.
        EXPECT_TRUE(f.cAso.size() == 3 || f.cAso.size() == 4) << f.donde();
        // value() gives an empty string for an unknown account, so a missing account and a blank
        // description fail alike.
        EXPECT_FALSE(chart.value(f.cAso).trimmed().isEmpty()) << f.donde() << ": no named account";
    }
    for (const Fila &f : balance) {
        if (SoloTexto.contains(f.indice)) {
            EXPECT_TRUE(f.cAso.isEmpty()) << f.donde();
            EXPECT_EQ(f.signo, QStringLiteral("-")) << f.donde();
            continue;
        }
        EXPECT_EQ(f.cAso.size(), 3) << f.donde();
        EXPECT_FALSE(chart.value(f.cAso).trimmed().isEmpty()) << f.donde() << ": no named account";
    }
}

TEST_F(PlantillaDb, ExactlyTheHeadingCodesHaveRowsEachWithItsText)
{
    // Pairs each table with its code list. The table goes in as a pointer, which avoids copying
    // its rows.
    for (const auto &[tabla, codigos] :
         {std::pair{&pyg, CodigosPyG}, std::pair{&balance, CodigosBalance}}) {
        QMap<QString, QString> texto;
        QSet<int> ids;
        for (const Fila &f : *tabla) {
            EXPECT_TRUE(codigos.contains(f.indice)) << f.donde() << ": unknown code";
            EXPECT_FALSE(f.texto.trimmed().isEmpty()) << f.donde() << ": no heading text";
            // A code may have several rows, one per account, but they must share one text. The
            // default value is the row's own text, so the first row of a code passes and later
            // ones are compared with the row before.
            EXPECT_EQ(texto.value(f.indice, f.texto), f.texto) << f.donde() << ": another text for its code";
            texto.insert(f.indice, f.texto);
            // Ids must be unique within one table. The set starts empty for each table, so the two
            // may use the same numbers.
            EXPECT_FALSE(ids.contains(f.id)) << f.donde();
            ids.insert(f.id);
        }
        for (const QString &codigo : codigos)
            EXPECT_TRUE(texto.contains(codigo)) << codigo.toStdString() << " has no row";
    }
    // A title heading is one row.
    for (const QString &codigo : SoloTexto)
        EXPECT_EQ(std::count_if(balance.begin(), balance.end(), [&](const Fila &f) { return f.indice == codigo; }), 1)
            << codigo.toStdString();
}

// Every balance counts once, with its sign: a profit-and-loss "D" row has its
// "H" partner on the credit side and an "SS" row its partner on the other
// side of the balance sheet.
TEST_F(PlantillaDb, SignCodesBelongToTheirSideAndComeInPairs)
{
    // Index of rows by account, with pointers into pyg, which must not change while it is in use.
    // It is filled completely before the second loop, as a row's partner may come later in the
    // table.
    QMultiMap<QString, const Fila *> porCuenta;
    for (const Fila &f : pyg) {
        const bool debe = f.indice.startsWith(u'A');
        const QStringList validos = debe ? QStringList{QStringLiteral("D"), QStringLiteral("DH")}
                                         : QStringList{QStringLiteral("H"), QStringLiteral("DH")};
        EXPECT_TRUE(validos.contains(f.signo)) << f.donde();
        porCuenta.insert(f.cAso, &f);
    }
    for (const Fila &f : pyg) {
        // DH is allowed on both sides and needs no partner.
        if (f.signo == QStringLiteral("DH"))
            continue;
        const QString socio = f.signo == QStringLiteral("D") ? QStringLiteral("H") : QStringLiteral("D");
        const auto otros = porCuenta.values(f.cAso);
        // Exactly one partner: a D row for account 600 needs one H row for 600, and none or two
        // would fail. The row itself is in the list too but never counts, since its sign differs.
        // The loop before ties D to the A side and H to the B side, so the partner is on the
        // opposite side.
        EXPECT_EQ(std::count_if(otros.begin(), otros.end(), [&](const Fila *o) { return o->signo == socio; }), 1)
            << f.donde() << ": no partner " << socio.toStdString();
    }
    QMultiMap<QString, const Fila *> balancePorCuenta;
    for (const Fila &f : balance) {
        if (SoloTexto.contains(f.indice))
            continue;
        const bool activo = f.indice.startsWith(u'A');
        EXPECT_TRUE(f.signo == (activo ? QStringLiteral("D") : QStringLiteral("H")) || f.signo == QStringLiteral("SS"))
            << f.donde();
        // Groups 6 and 7 belong to the profit-and-loss account and may not appear here as well.
        EXPECT_FALSE(f.cAso.startsWith(u'6') || f.cAso.startsWith(u'7')) << f.donde();
        balancePorCuenta.insert(f.cAso, &f);
    }
    for (const Fila &f : balance) {
        if (f.signo != QStringLiteral("SS"))
            continue;
        const auto otros = balancePorCuenta.values(f.cAso);
        // Here both partners carry the same code, SS, so the first letter of the heading tells
        // them apart. It also keeps the row from counting itself.
        EXPECT_EQ(std::count_if(otros.begin(), otros.end(),
                                [&](const Fila *o) {
                                    return o->signo == QStringLiteral("SS") && o->indice.at(0) != f.indice.at(0);
                                }),
                  1)
            << f.donde() << ": no partner on the other side";
    }
}

TEST_F(PlantillaDb, EveryAccountOfTheChartReachesOneStatementOnce)
{
    // Profit and loss: a three-digit account of groups 6 and 7 is on a side
    // itself or through all its four-digit accounts, never twice on one side.
    for (const QChar lado : {u'A', u'B'}) {
        // Counted for each side on its own, because a D and H pair rightly names the same account
        // once on each.
        QMap<QString, int> veces;
        for (const Fila &f : pyg)
            if (f.indice.at(0) == lado)
                ++veces[f.cAso];
        for (auto it = veces.cbegin(); it != veces.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " twice on side " << QString(lado).toStdString();
    }
    // Used as a set of the accounts on either side; the counts themselves are not read.
    QMap<QString, int> enPyg;
    for (const Fila &f : pyg)
        ++enPyg[f.cAso];
    for (auto it = chart.cbegin(); it != chart.cend(); ++it) {
        const QString &cuenta = it.key();
        if (cuenta.size() != 3 || !(cuenta.startsWith(u'6') || cuenta.startsWith(u'7')))
            continue;
        bool cubierta = enPyg.contains(cuenta);
        if (!cubierta) {
            QStringList subcuentas;
            for (auto s = chart.cbegin(); s != chart.cend(); ++s)
                if (s.key().size() == 4 && s.key().startsWith(cuenta))
                    subcuentas << s.key();
            // The emptiness check is needed because all_of is true for an empty list: an unlisted
            // account without four-digit accounts would otherwise count as covered.
            cubierta = !subcuentas.isEmpty() &&
                       std::all_of(subcuentas.begin(), subcuentas.end(), [&](const QString &s) { return enPyg.contains(s); });
        }
        EXPECT_TRUE(cubierta) << cuenta.toStdString() << " is not in the profit-and-loss account";
    }
    // Balance sheet: a three-digit account of groups 1 to 5 is in one row, or
    // in an "SS" pair.
    QMap<QString, QStringList> signos;
    // Collects the sign codes of each account. Heading rows without an account are left out, as
    // they would all gather under the empty key.
    for (const Fila &f : balance)
        if (!f.cAso.isEmpty())
            signos[f.cAso] << f.signo;
    for (auto it = chart.cbegin(); it != chart.cend(); ++it) {
        const QString &cuenta = it.key();
        if (cuenta.size() != 3 || cuenta.at(0) < u'1' || cuenta.at(0) > u'5')
            continue;
        const QStringList s = signos.value(cuenta);
        // An account missing from the balance sheet gives an empty list and fails. A single SS row
        // passes here and is caught by the pair check in SignCodesBelongToTheirSideAndComeInPairs.
        EXPECT_TRUE(s.size() == 1 || s == QStringList({QStringLiteral("SS"), QStringLiteral("SS")}))
            << cuenta.toStdString() << " is in the balance sheet as [" << s.join(u',').toStdString() << "]";
    }
}

TEST_F(PlantillaDb, HeadingTextsFitTheirColumn)
{
    // Widths depend on font and size, so the limit of 85 holds for Arial at size 8 alone. A text
    // of exactly 85 still fits.
    const print::FontState arial8{QStringLiteral("Arial"), 8.0};
    for (const std::vector<Fila> *tabla : {&pyg, &balance})
        for (const Fila &f : *tabla)
            EXPECT_LE(print::measureTextWidth(f.texto, arial8), 85.0) << f.donde() << " \"" << f.texto.toStdString() << "\"";
}

TEST_F(PlantillaDb, TheChartHoldsTheGroupAccountsAndTheBookedAccounts)
{
    for (auto it = chart.cbegin(); it != chart.cend(); ++it) {
        const QString &cuenta = it.key();
        // 50 is the length of the DESCRIPCION column as the last test declares it.
        EXPECT_LE(it.value().size(), 50) << cuenta.toStdString();
        EXPECT_EQ(it.value(), it.value().trimmed()) << cuenta.toStdString();
        EXPECT_TRUE(cuenta.size() == 3 || cuenta.size() == 4 || cuenta.size() == 9) << cuenta.toStdString();
        EXPECT_TRUE(cuenta.at(0) >= u'1' && cuenta.at(0) <= u'7') << cuenta.toStdString();
        // The test that each account reaches a statement walks the three-digit accounts and finds
        // the four-digit ones by prefix. One without its three-digit account would never be looked
        // at there.
        if (cuenta.size() == 4) {
            EXPECT_TRUE(chart.contains(cuenta.left(3))) << cuenta.toStdString() << " has no three-digit account";
        }
    }
    // Accounts that must exist with exactly these names, accents included. Each also needs its
    // group, the first three digits: 129000000 needs 129.
    const QMap<QString, QString> reservadas = {
        {QStringLiteral("129000000"), QStringLiteral("Pérdidas y ganancias")},
        {QStringLiteral("120000000"), QStringLiteral("Remanente")},
        {QStringLiteral("700000000"), QStringLiteral("Ventas de mercaderías")},
        {QStringLiteral("472000000"), QStringLiteral("Hacienda Pública, IVA soportado")},
        {QStringLiteral("473000000"), QStringLiteral("Hacienda Pública, retenciones y pagos a cuenta")},
        {QStringLiteral("477000000"), QStringLiteral("Hacienda Pública, IVA repercutido")},
    };
    for (auto it = reservadas.cbegin(); it != reservadas.cend(); ++it)
        EXPECT_EQ(chart.value(it.key()), it.value()) << it.key().toStdString();
    // The statements look groups up by their first digits: every account
    // booked on by the program has its groups.
    for (const QString &cuenta : reservadas.keys())
        EXPECT_TRUE(chart.contains(cuenta.left(3))) << cuenta.toStdString();
}

// The engine under test holds the same rows as an SQLite template built from
// the same scripts: accents and all.
TEST_F(PlantillaDb, LoadsAsOnTheSqliteTemplate)
{
    QString error;
    ASSERT_TRUE(Instalacion::Crear_Base_Empresa(QStringLiteral("REF.mdb"), &error)) << error.toStdString();
    // Opened as SQLite whatever the engine under test is; the .mdb ending doesn't decide the
    // format.
    db::Connection ref = db::Connection::sqliteFile(QStringLiteral("REF.mdb"));
    EXPECT_EQ(cuentas(ref), chart);
    for (const QString &tabla : {QStringLiteral("T_Perdygana"), QStringLiteral("T_Balance")}) {
        const std::vector<Fila> a = filas(ref, tabla);
        const std::vector<Fila> b = tabla == QStringLiteral("T_Balance") ? balance : pyg;
        // Fatal, because the loop uses one index for both lists. Rows with the same index belong
        // together since filas() sorts by id.
        ASSERT_EQ(a.size(), b.size()) << tabla.toStdString();
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].id == b[i].id && a[i].indice == b[i].indice && a[i].texto == b[i].texto &&
                        a[i].cAso == b[i].cAso && a[i].signo == b[i].signo)
                << tabla.toStdString() << " " << b[i].donde();
    }
}

// A firm's own chart is never extended by the template's; the layout tables
// it lacks come with their rows when the firm is completed.
TEST(PlantillaCompletarDb, AnExistingChartStaysAsItIsAndMissingLayoutsArrive)
{
    // Works without the fixture, whose SetUp would already have loaded the template's chart. Here
    // the firm's own chart has to exist before the first completion.
    TempProgramFolder folder;
    db::Connection c(testdb::fresh(QStringLiteral("1.mdb")));
    ASSERT_TRUE(c.createTable(QStringLiteral("CREATE TABLE T_CUENTAS (COD_CUENTA varchar(9) not null primary key, "
                                             "DESCRIPCION varchar(50))")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CUENTAS (COD_CUENTA, DESCRIPCION) VALUES ('430000001', 'PROPIA')")));
    QString error;
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    // Still the one account inserted above: a chart table that already exists gets no template
    // rows, while both layout tables, absent until now, must have some.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_CUENTAS")).toInt(), 1);
    EXPECT_GT(c.scalar(QStringLiteral("SELECT count(*) FROM T_Perdygana")).toInt(), 0);
    EXPECT_GT(c.scalar(QStringLiteral("SELECT count(*) FROM T_Balance")).toInt(), 0);
    // A second completion adds nothing.
    const int filas = c.scalar(QStringLiteral("SELECT count(*) FROM T_Balance")).toInt();
    ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    // filas is here the count taken before the second completion and hides the function of that
    // name. An equal count shows that the layout rows were not loaded twice.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T_Balance")).toInt(), filas);
}

}  // namespace
