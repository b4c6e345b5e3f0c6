// mostrador_bench_perdidas <folder> prepare <rows>
//     Makes a program folder holding firm 1 with a journal "T_2024" of <rows>
//     lines shaped like a firm's year (entry numbers rising with the dates):
//     sales to 2,000 customers, purchases from suppliers, expenses paid from
//     the bank, collections and other income, over 38 expense and income
//     groups that the profit-and-loss layout a new firm gets names.
// mostrador_bench_perdidas <folder> <measure> <print queue>
//     Runs one measure on that folder, printing on the CUPS queue named
//     (CUPS_SERVER names the scheduler), and prints
//     "<measure> <best processor seconds> <peak KB>".
//
// Measures (each to a finished job the scheduler has accepted and the
// year's result line written in the journal):
//   perdidas        the profit-and-loss account from its menu item and the
//                   window's print button
//   bare-perdidas   the layout's rows joined to the chart's group names and
//                   the year's balances per group of three and of four
//                   characters by two grouped statements, each row's text and amount drawn at fixed
//                   places in the same font into a PDF file, the file sent
//                   as a job, the result line replaced by two plain
//                   statements in one transaction

#include "comun.h"
#include "programa.h"
#include "platform/db/connection.h"
#include "platform/print/cupsjob.h"
#include "platform/print/surface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"
#include "statements/cuentasanuales.h"
#include "statements/frmperdidasyganancias.h"
#include "statements/ventanas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Clientes = 2000;

// The expense and the income groups the journal moves, each with its name
// (for a chart that lacks it).
const std::pair<const char *, const char *> Gastos[] = {
    {"600", "COMPRAS DE MERCADERIAS"}, {"601", "COMPRAS DE MATERIAS PRIMAS"}, {"602", "COMPRAS DE OTROS APROVISIONAMIENTOS"},
    {"611", "VARIACION DE EXISTENCIAS DE MATERIAS PRIMAS"}, {"607", "TRABAJOS REALIZADOS POR OTRAS EMPRESAS"}, {"608", "DEVOLUCIONES DE COMPRAS"},
    {"609", "RAPPELS POR COMPRAS"}, {"610", "VARIACION DE EXISTENCIAS"}, {"621", "ARRENDAMIENTOS Y CANONES"},
    {"622", "REPARACIONES Y CONSERVACION"}, {"623", "SERVICIOS DE PROFESIONALES"}, {"624", "TRANSPORTES"},
    {"625", "PRIMAS DE SEGUROS"}, {"626", "SERVICIOS BANCARIOS"}, {"627", "PUBLICIDAD"},
    {"628", "SUMINISTROS"}, {"629", "OTROS SERVICIOS"}, {"631", "OTROS TRIBUTOS"},
    {"640", "SUELDOS Y SALARIOS"}, {"642", "SEGURIDAD SOCIAL"}, {"649", "OTROS GASTOS SOCIALES"},
    {"662", "INTERESES DE DEUDAS"}, {"669", "OTROS GASTOS FINANCIEROS"}, {"678", "GASTOS EXCEPCIONALES"},
    {"681", "AMORTIZACION DEL INMOVILIZADO"}};
const std::pair<const char *, const char *> Ingresos[] = {
    {"700", "VENTAS DE MERCADERIAS"}, {"701", "VENTAS DE PRODUCTOS TERMINADOS"}, {"705", "PRESTACIONES DE SERVICIOS"},
    {"708", "DEVOLUCIONES DE VENTAS"}, {"709", "RAPPELS SOBRE VENTAS"}, {"740", "SUBVENCIONES A LA EXPLOTACION"},
    {"752", "INGRESOS POR ARRENDAMIENTOS"}, {"759", "INGRESOS POR SERVICIOS DIVERSOS"}, {"762", "INGRESOS DE CREDITOS"},
    {"769", "OTROS INGRESOS FINANCIEROS"}, {"771", "BENEFICIOS DEL INMOVILIZADO"}, {"778", "INGRESOS EXCEPCIONALES"},
    {"790", "EXCESO DE PROVISIONES"}};
constexpr int NGastos = int(std::size(Gastos));
constexpr int NIngresos = int(std::size(Ingresos));

QString subcuenta(const char *grupo, int n) { return QString::fromLatin1(grupo) + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }
QString cliente(int n) { return QStringLiteral("430%1").arg(n % Clientes + 1, 6, 10, QLatin1Char('0')); }
QString proveedor(int n) { return QStringLiteral("400%1").arg(n % 300 + 1, 6, 10, QLatin1Char('0')); }
const QString Banco = QStringLiteral("572000001");

// Entry n: four in ten a sale (customer / sales of the first three income
// groups), two a purchase (the first eight expense groups / supplier), two
// an expense paid from the bank (the other expense groups), one a
// collection (bank / customer), one other income (bank / the other income
// groups).
QString cuenta(int asiento, int lado)
{
    const int tipo = asiento % 10;
    const int k = asiento / 10;
    if (tipo < 4)
        return lado == 0 ? cliente(asiento) : subcuenta(Ingresos[k % 3].first, 1 + k % 4);
    if (tipo < 6)
        return lado == 0 ? subcuenta(Gastos[k % 8].first, 1 + k % 3) : proveedor(asiento);
    if (tipo < 8)
        return lado == 0 ? subcuenta(Gastos[8 + k % (NGastos - 8)].first, 1 + k % 2) : Banco;
    if (tipo == 8)
        return lado == 0 ? Banco : cliente(asiento);
    return lado == 0 ? Banco : subcuenta(Ingresos[3 + k % (NIngresos - 3)].first, 1);
}

bool preparar(int filas)
{
    QList<std::pair<QString, QString>> plan{{Banco, QStringLiteral("BANCO")},
                                            {QStringLiteral("129000000"), QStringLiteral("RESULTADO DEL EJERCICIO")}};
    for (const auto &[g, nombre] : Gastos) {
        plan << std::make_pair(QString::fromLatin1(g), QString::fromLatin1(nombre));
        for (int n = 1; n <= 3; ++n)
            plan << std::make_pair(subcuenta(g, n), QString::fromLatin1(nombre) + QStringLiteral(" %1").arg(n));
    }
    for (const auto &[g, nombre] : Ingresos) {
        plan << std::make_pair(QString::fromLatin1(g), QString::fromLatin1(nombre));
        for (int n = 1; n <= 4; ++n)
            plan << std::make_pair(subcuenta(g, n), QString::fromLatin1(nombre) + QStringLiteral(" %1").arg(n));
    }
    for (int i = 0; i < Clientes; ++i)
        plan << std::make_pair(cliente(i), QStringLiteral("CLIENTE %1").arg(i + 1));
    return bench::nuevoDiario(plan, filas, cuenta, [](int asiento) { return 10.0 + (asiento % 997) * 1.37; });
}

// The profit-and-loss account's bare visible work: the layout's rows with
// the groups' names and the year's balances per group of three and of four
// characters, a line each at fixed
// places (a page every 60 lines with its title), the result at the end, the
// PDF sent and the result line written.
bool barePerdidas(db::Connection &c, const QString &cola)
{
    // The layout names groups of three and of four characters.
    QHash<QString, double> saldo;
    for (const int digitos : {3, 4}) {
        QSqlQuery saldos(c.database());
        saldos.setForwardOnly(true);
        if (!saldos.exec(QStringLiteral("SELECT SUBSTR(Cuenta, 1, %1), SUM(Haber - Debe) FROM T_2024 WHERE Cuenta IS "
                                        "NOT NULL GROUP BY SUBSTR(Cuenta, 1, %1)")
                             .arg(digitos)))
            return false;
        while (saldos.next())
            saldo.insert(saldos.value(0).toString(), saldos.value(1).toDouble());
    }
    QSqlQuery formato(c.database());
    formato.setForwardOnly(true);
    if (!formato.exec(QStringLiteral("SELECT f.Indice, f.TEXTO_IND, f.C_ASO, c.DESCRIPCION FROM T_Perdygana f LEFT "
                                     "JOIN T_CUENTAS c ON c.COD_CUENTA = f.C_ASO ORDER BY f.id")))
        return false;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bare.pdf"));
    double resultado = 0;
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(print::kMeasureDpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        const double mm = print::kMeasureDpi / 25.4;
        QFont font = print::toQFont(print::FontState{QStringLiteral("Arial"), 8, false, false});
        font.setPixelSize(qRound(8.0 * print::kMeasureDpi / 72.0));
        p.setFont(font);
        const auto texto = [&](double x, double y, const QString &t) { p.drawText(QPointF(x * mm, y * mm), t); };
        int linea = 0;
        const auto nueva = [&] {
            if (linea % 60 == 0) {
                if (linea > 0)
                    writer.newPage();
                texto(80, 15, QStringLiteral("PERDIDAS Y GANANCIAS"));
            }
            return 45 + (linea++ % 60) * 3.5;
        };
        while (formato.next()) {
            const bool debe = formato.value(0).toString().startsWith(u'A');
            const double s = saldo.value(formato.value(2).toString());
            const double importe = debe ? -s : s;
            const double y = nueva();
            texto(10, y, formato.value(1).toString());
            texto(70, y, formato.value(2).toString());
            texto(80, y, formato.value(3).toString().left(30));
            texto(150, y, QString::number(importe, 'f', 2));
            resultado += s;
        }
        texto(10, nueva(), QStringLiteral("RESULTADO %1").arg(resultado, 0, 'f', 2));
    }
    QString error;
    if (!print::submitPdfJob(cola, pdf, QStringLiteral("bare"), 1, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    db::Transaction t(c);
    if (!c.exec(QStringLiteral("DELETE FROM T_2024 WHERE Asiento = -1")) ||
        !c.exec(QStringLiteral("INSERT INTO T_2024 (Asiento, Fecha, Cuenta, Descripcion, Debe, Haber) VALUES (-1, "
                               "'2024-12-31', '129000000', 'Resultado', ?, ?)"),
                {resultado < 0 ? -resultado : 0.0, resultado > 0 ? resultado : 0.0}))
        return false;
    return t.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int salida = 0;
    const auto medida = bench::empezar(argc, argv, preparar, salida);
    if (!medida)
        return salida;
    const auto cola = bench::colaImpresion(argc, argv);
    if (!cola)
        return 2;
    bench::Programa programa(Statements::Registrar_Ventanas);
    if (!programa.empresa)
        return 1;
    db::Connection &c = *programa.empresa;
    FrmPadre &padre = programa.padre;
    ui::ScriptedDialogs &dialogos = programa.dialogos;
    padre.sesion.Empresa = QStringLiteral("COMERCIAL DE PRUEBAS, S.L.");

    bool fallo = false;
    std::function<void()> medir;
    if (*medida == u"perdidas") {
        medir = [&] {
            padre.accion(QStringLiteral("Mnu_PerdyGanan"))->trigger();
            FrmPerdidasYGanancias *w = padre.hija<FrmPerdidasYGanancias>();
            if (!w) {
                fallo = true;
                return;
            }
            dialogos.thenPrinter(ui::PrinterChoice{*cola, QString(), 1});
            w->Command1->click();
            QApplication::processEvents();
            // A failed printout says so in a message; a finished one asks nothing else.
            for (const auto &d : dialogos.asked())
                fallo |= d.kind == ui::DialogRequest::Kind::Message;
            dialogos.clear();
        };
    } else if (*medida == u"bare-perdidas") {
        medir = [&] { fallo |= !barePerdidas(c, *cola); };
    } else {
        std::fprintf(stderr, "unknown measure %s\n", qPrintable(*medida));
        return 2;
    }
    double mejor = 1e9;
    const double inicio = bench::cpuSeconds();
    for (int ronda = 0; bench::otraRonda(ronda, inicio) && (ronda == 0 || bench::cpuSeconds() - inicio < 20.0);
         ++ronda) {
        c.exec(QStringLiteral("DELETE FROM T_2024 WHERE Asiento = -1"));
        const double antes = bench::cpuSeconds();
        medir();
        mejor = std::min(mejor, bench::cpuSeconds() - antes);
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_2024 WHERE Asiento = -1")).toInt() != 1)
            fallo = true;
        if (fallo)
            break;
    }
    if (fallo) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(*medida), qPrintable(dialogos.texts().join(u'|')));
        return 1;
    }
    std::printf("%s %.4f %ld\n", qPrintable(*medida), mejor, bench::peakKb());
    return 0;
}
