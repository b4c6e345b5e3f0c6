/*
 * Checks how customers, suppliers and staff are numbered, validated, saved, renumbered and
 * deleted, and how a supplier's save also keeps a row in the chart of accounts, T_CUENTAS. The
 * form's texts go through Partes::Validar, and the row it returns goes to Partes::Grabar or
 * Grabar_Nueva, so validation has to come first. Results are read back with plain SQL, apart from
 * the Partes calls being checked. The tests on codes, accounts and validation alone need no data
 * base.
 */
#include "masterfiles/partes.h"
#include "shell/instalacion.h"
#include "support/program_folder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using Partes::Tipo;

namespace {

// A firm data base of the engine under test with every table.
class PartesDb : public ::testing::Test {
protected:
    // Runs once the members below are built, so the connection already exists. A failed ASSERT
    // here keeps the test body from running on an incomplete data base.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Instalacion::Completar_Base(c, &error)) << error.toStdString();
    }
    // The form's ten texts by position: 0 is the code, 1 the name and 9 the account. The seven
    // between stay empty, which Validar accepts.
    QStringList cajas(int codigo, const QString &nombre, const QString &cuenta = QString())
    {
        return {QString::number(codigo), nombre, QString(), QString(), QString(),
                QString(), QString(), QString(), QString(), cuenta};
    }
    // Without `anterior` the row is added; with it, the party stored under that code is changed,
    // and `cuentaAnterior` tells which account it had. A failed ASSERT leaves only this helper, so
    // the calling test goes on to its next line.
    void grabar(Tipo tipo, int codigo, const QString &nombre, const QString &cuenta = QString(),
                std::optional<int> anterior = std::nullopt, const QString &cuentaAnterior = QStringLiteral("0"))
    {
        QString error;
        const auto fila = Partes::Validar(tipo, cajas(codigo, nombre, cuenta), false, QStringLiteral("Proveedor"), &error);
        ASSERT_TRUE(fila) << error.toStdString();
        ASSERT_TRUE(Partes::Grabar(c, tipo, *fila, anterior, cuentaAnterior, &error)) << error.toStdString();
    }
    QVariant valor(const QString &sql, const QVariantList &p = {}) { return c.scalar(sql, p); }

    // The order matters: the connection is built from the link, so it must be declared after it,
    // and it is destroyed before the link and the folder.
    TempProgramFolder folder;
    db::DataLink enlace{testdb::fresh(QStringLiteral("1.mdb"))};
    db::Connection c{enlace};
};

TEST_F(PartesDb, NextCodeIsTheHighestPlusOneInNumericOrder)
{
    // An empty table proposes 1, and a null error pointer is accepted.
    for (Tipo tipo : {Tipo::Cliente, Tipo::Proveedor, Tipo::Personal})
        EXPECT_EQ(Partes::Siguiente_Codigo(c, tipo, nullptr), 1);
    for (int codigo : {1, 2, 10})
        grabar(Tipo::Cliente, codigo, QStringLiteral("C%1").arg(codigo));
    // Compared as text, "2" would rank above "10" and the proposal would be 3; compared as numbers
    // it is 11.
    EXPECT_EQ(Partes::Siguiente_Codigo(c, Tipo::Cliente, nullptr), 11);
    grabar(Tipo::Cliente, 32767, QStringLiteral("ULTIMO"));
    QString error;
    // 32767 is the highest code, so with it stored no number is proposed and the error names the
    // limit, even though 11 to 32766 are free.
    EXPECT_FALSE(Partes::Siguiente_Codigo(c, Tipo::Cliente, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("32767")));
}

TEST(Partes, AccountsAndDniLetters)
{
    // The account is 430 for a customer or 400 for a supplier, then the code filled with zeros to
    // nine digits in all: 32767 gives 430032767. Staff get an empty text.
    EXPECT_EQ(Partes::Cuenta_Nueva(Tipo::Cliente, 1), QStringLiteral("430000001"));
    EXPECT_EQ(Partes::Cuenta_Nueva(Tipo::Proveedor, 1), QStringLiteral("400000001"));
    EXPECT_EQ(Partes::Cuenta_Nueva(Tipo::Cliente, 32767), QStringLiteral("430032767"));
    EXPECT_EQ(Partes::Cuenta_Nueva(Tipo::Personal, 5), QString());

    // The letter comes from the number modulo 23: 12345678 leaves 14, which is Z, and 0 is T. Only
    // a text of eight characters is judged: all digits get the letter, anything else is Invalido.
    // Seven or nine characters pass untouched.
    const std::tuple<const char *, Partes::Dni, const char *> casos[] = {
        {"12345678", Partes::Dni::Completado, "12345678Z"},
        {"00000000", Partes::Dni::Completado, "00000000T"},
        {"1234567", Partes::Dni::SinCambio, "1234567"},
        {"123456789", Partes::Dni::SinCambio, "123456789"},
        {"12345678Z", Partes::Dni::SinCambio, "12345678Z"},
        {"1234567A", Partes::Dni::Invalido, "1234567A"},
        {"1234 678", Partes::Dni::Invalido, "1234 678"},
    };
    for (const auto &[entrada, resultado, salida] : casos) {
        // Letra_Dni writes the letter into its argument, so each case works on its own copy and
        // both the result and the text are checked.
        QString texto = QString::fromLatin1(entrada);
        EXPECT_EQ(Partes::Letra_Dni(texto), resultado) << entrada;
        EXPECT_EQ(texto, QString::fromLatin1(salida)) << entrada;
    }
}

TEST(Partes, ValidationRefusesBadCodesEmptyNamesAndLongTexts)
{
    // A row that passes. Each refusal below changes one box of it, so that box alone can be the
    // cause.
    const QStringList base = {"7", "GARCIA", "", "", "", "", "", "", "", "430000007"};
    QString error;
    EXPECT_TRUE(Partes::Validar(Tipo::Cliente, base, true, {}, &error));
    auto con = [&](int i, const QString &t) {
        QStringList c = base;
        c[i] = t;
        return Partes::Validar(Tipo::Cliente, c, false, {}, &error).has_value();
    };
    // A code is digits only, from 1 to 32767; 0 and 32768 lie just outside each end.
    for (const char *malo : {"", "0", "32768", "7a", "-3", "1,5"})
        EXPECT_FALSE(con(0, QString::fromLatin1(malo))) << malo;
    EXPECT_FALSE(con(1, QString()));
    EXPECT_FALSE(con(1, QString(36, u'x')));                              // a customer's name holds 35
    EXPECT_TRUE(Partes::Validar(Tipo::Proveedor, [&] { QStringList c = base; c[1] = QString(50, u'x'); return c; }(),
                                false, {}, &error));                       // a supplier's 50
    EXPECT_FALSE(con(2, QStringLiteral("1234567890")));
}

TEST_F(PartesDb, ASupplierKeepsItsAccountInTheChart)
{
    // Saving the supplier also writes its account row, with the supplier's name as the
    // description.
    grabar(Tipo::Proveedor, 1, QStringLiteral("FERRETERIA PEÑA"), QStringLiteral("400000001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = '400000001'")).toString(),
              QStringLiteral("FERRETERIA PEÑA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TYPE FROM T_PROVEEDORES WHERE COD_PRO = 1")).toString(),
              QStringLiteral("Proveedor"));

    // Renaming renames the account; an unchanged account is never deleted.
    grabar(Tipo::Proveedor, 1, QStringLiteral("FERRETERIA PEÑA SL"), QStringLiteral("400000001"), 1,
           QStringLiteral("400000001"));
    // Old and new account are the same here, so deleting the old one after the save would lose the
    // row just renamed.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = '400000001'")).toString(),
              QStringLiteral("FERRETERIA PEÑA SL"));
    // A missing account row comes back on save.
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM T_CUENTAS")));
    grabar(Tipo::Proveedor, 1, QStringLiteral("FERRETERIA PEÑA SL"), QStringLiteral("400000001"), 1,
           QStringLiteral("400000001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CUENTAS")).toInt(), 1);
    // A changed account replaces the old row.
    grabar(Tipo::Proveedor, 1, QStringLiteral("FERRETERIA PEÑA SL"), QStringLiteral("400000099"), 1,
           QStringLiteral("400000001"));
    // Reads whichever row comes first, so it proves the change only together with the count of 1
    // below.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD_CUENTA FROM T_CUENTAS")).toString(), QStringLiteral("400000099"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CUENTAS")).toInt(), 1);

    // A customer creates no account row.
    grabar(Tipo::Cliente, 1, QStringLiteral("GARCIA"), QStringLiteral("430000001"));
    // The one row left is still the supplier's 400000099.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CUENTAS")).toInt(), 1);
}

TEST_F(PartesDb, ChangingACodeKeepsTheAccountAndADuplicateIsRefused)
{
    grabar(Tipo::Cliente, 1, QStringLiteral("GARCIA"), QStringLiteral("430000001"));
    grabar(Tipo::Cliente, 2, QStringLiteral("LOPEZ"), QStringLiteral("430000002"));
    // The party stored as 1 becomes 5 and keeps the account it was given, 430000001, instead of
    // taking one made from the new code.
    grabar(Tipo::Cliente, 5, QStringLiteral("GARCIA"), QStringLiteral("430000001"), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT CUENTA FROM T_CLIENTES WHERE COD_CLI = 5")).toString(),
              QStringLiteral("430000001"));
    QString error;
    // Validar gets no connection and cannot see that code 2 is taken, so the refusal has to come
    // from Grabar.
    const auto fila = Partes::Validar(Tipo::Cliente, cajas(2, QStringLiteral("OTRO")), false, {}, &error);
    ASSERT_TRUE(fila);
    EXPECT_FALSE(Partes::Grabar(c, Tipo::Cliente, *fila, std::nullopt, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The refused save has not overwritten the party that holds the code.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE FROM T_CLIENTES WHERE COD_CLI = 2")).toString(), QStringLiteral("LOPEZ"));
}

// Fault guarded: two stations adding at once got the same proposed code and
// the second save failed with the data base's text.
TEST_F(PartesDb, ANewPartyWhoseProposedCodeAnotherStationTookGetsTheNextFreeCode)
{
    // A second connection on the same link plays the other station.
    db::Connection otroPuesto(enlace);
    ASSERT_TRUE(otroPuesto.isOpen()) << otroPuesto.lastError().toStdString();
    // `nombre` reads this pointer when called, so the loop must set it first.
    const Partes::Definicion *d = nullptr;
    auto nombre = [&](int codigo) {
        return valor(QStringLiteral("SELECT NOMBRE FROM %1 WHERE %2 = ?").arg(d->tabla, d->columnaCodigo), {codigo})
            .toString();
    };
    // Each kind has its own table, so every turn starts again from code 1.
    for (Tipo tipo : {Tipo::Cliente, Tipo::Proveedor, Tipo::Personal}) {
        d = &Partes::Definicion_De(tipo);
        SCOPED_TRACE(d->tabla.toStdString());
        grabar(tipo, 1, QStringLiteral("PRIMERO"), Partes::Cuenta_Nueva(tipo, 1));
        // Both stations are shown code 2; the other one saves first.
        const int propuesto = *Partes::Siguiente_Codigo(c, tipo, nullptr);
        ASSERT_EQ(propuesto, 2);
        QString error;
        const auto suya = Partes::Validar(tipo, cajas(2, QStringLiteral("OTRO PUESTO"), Partes::Cuenta_Nueva(tipo, 2)),
                                          false, QStringLiteral("Proveedor"), &error);
        ASSERT_TRUE(Partes::Grabar(otroPuesto, tipo, *suya, std::nullopt, QStringLiteral("0"), &error))
            << error.toStdString();

        const auto mia = Partes::Validar(tipo, cajas(2, QStringLiteral("ESTE PUESTO"), Partes::Cuenta_Nueva(tipo, 2)),
                                         false, QStringLiteral("Proveedor"), &error);
        // The row still carries the proposed code 2, which is now taken, so it is saved under 3
        // and the code really used is returned.
        EXPECT_EQ(Partes::Grabar_Nueva(c, tipo, *mia, propuesto, &error), 3) << error.toStdString();
        EXPECT_EQ(nombre(2), QStringLiteral("OTRO PUESTO"));
        EXPECT_EQ(nombre(3), QStringLiteral("ESTE PUESTO"));
        // The account proposed with the code follows it.
        EXPECT_EQ(valor(QStringLiteral("SELECT CUENTA FROM %1 WHERE %2 = 3").arg(d->tabla, d->columnaCodigo)).toString(),
                  Partes::Cuenta_Nueva(tipo, 3));
        // Only suppliers write to the chart, and each name must stand under its own account after
        // the renumbering.
        if (tipo == Tipo::Proveedor) {
            EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = '400000002'")).toString(),
                      QStringLiteral("OTRO PUESTO"));
            EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = '400000003'")).toString(),
                      QStringLiteral("ESTE PUESTO"));
        }

        // A code the user typed over the proposal is never replaced.
        error.clear();
        const auto tecleada = Partes::Validar(tipo, cajas(1, QStringLiteral("TECLEADO"), Partes::Cuenta_Nueva(tipo, 1)),
                                              false, QStringLiteral("Proveedor"), &error);
        // The proposal would be 4 but the row says 1, so the code counts as typed and the save is
        // refused instead of moved to a free number.
        EXPECT_FALSE(Partes::Grabar_Nueva(c, tipo, *tecleada, 4, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(nombre(1), QStringLiteral("PRIMERO"));
        // Codes 1, 2 and 3; the refused save added nothing.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM ") + d->tabla).toInt(), 3);
    }
}

TEST_F(PartesDb, DeletingAPartyTakesItsAccountExceptForStaff)
{
    // Put in by hand, because saving a customer or staff creates no account row.
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO T_CUENTAS VALUES ('430000001', 'GARCIA'), ('400000001', 'PROV')")));
    grabar(Tipo::Cliente, 1, QStringLiteral("GARCIA"), QStringLiteral("430000001"));
    // Staff are given an account that exists in the chart, so that its survival below means
    // something.
    grabar(Tipo::Personal, 1, QStringLiteral("ANA"), QStringLiteral("400000001"));
    Partes::Borrar(c, Tipo::Cliente, 1, QStringLiteral("430000001"));
    Partes::Borrar(c, Tipo::Personal, 1, QStringLiteral("400000001"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_PERSONAL")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA = '430000001'")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CUENTAS WHERE COD_CUENTA = '400000001'")).toInt(), 1);
    // No account row: deletes the party and says nothing.
    grabar(Tipo::Cliente, 2, QStringLiteral("SIN CUENTA"), QStringLiteral("430000002"));
    Partes::Borrar(c, Tipo::Cliente, 2, QStringLiteral("430000002"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt(), 0);
}

TEST_F(PartesDb, NoMoreThanNineStaff)
{
    for (int i = 1; i <= 8; ++i)
        grabar(Tipo::Personal, i, QStringLiteral("P%1").arg(i));
    // The limit is reached when nine are stored: with eight, one more may still be added.
    EXPECT_FALSE(Partes::Limite_Personal(c));
    grabar(Tipo::Personal, 9, QStringLiteral("P9"));
    EXPECT_TRUE(Partes::Limite_Personal(c));
}

}  // namespace
