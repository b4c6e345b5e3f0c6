// mostrador_bench_impresion <folder> prepare <rows>
//     Makes a program folder holding firm 1 with a journal "T_2024" of <rows>
//     lines shaped like a firm's year: entry numbers rising with the dates,
//     70 % of the lines on 5,000 customer accounts of which the chart holds
//     only the first half, the rest on sales, bank and supplies accounts.
// mostrador_bench_impresion <folder> <measure> <print queue>
//     Runs one measure on that folder, printing on the CUPS queue named
//     (CUPS_SERVER names the scheduler), and prints
//     "<measure> <best processor seconds> <peak KB>".
//
// Measures (each to a finished job the scheduler has accepted):
//   diario        the year's journal from the journal window's menu item and
//                 its print button
//   bare-diario   the same lines read by one plain statement joined to the
//                 chart, their texts drawn at fixed places in the same font
//                 into a PDF file of as many pages, the file sent as a job
//   mayor         the ledger of the sales account (30 % of the lines) from
//                 the ledger window's print button
//   bare-mayor    that account's lines by one plain statement, drawn and sent
//                 the same bare way

#include "comun.h"
#include "programa.h"
#include "journal/frmlibrodiario.h"
#include "journal/ventanas.h"
#include "platform/db/connection.h"
#include "platform/print/cupsjob.h"
#include "platform/print/surface.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"

#include <QApplication>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int Clientes = 5000;
const QString Ventas = QStringLiteral("700000000");

QString cliente(int n) { return QStringLiteral("43%1").arg(n % Clientes + 1, 7, 10, QLatin1Char('0')); }

// Entry n: an invoice (customer debit, sales credit), in four of ten a
// transfer between two customers, in one of ten a payment from the bank.
QString cuenta(int asiento, int lado)
{
    if (lado == 0)
        return cliente(asiento);
    const int tipo = asiento % 10;
    if (tipo < 4)
        return cliente(asiento + 1);
    return tipo == 9 ? QStringLiteral("572000000") : Ventas;
}

bool preparar(int filas)
{
    QList<std::pair<QString, QString>> plan{{Ventas, QStringLiteral("VENTAS DE MERCADERIAS")},
                                            {QStringLiteral("572000000"), QStringLiteral("BANCOS")}};
    for (int i = 0; i < Clientes / 2; ++i)
        plan << std::make_pair(cliente(i), QStringLiteral("CLIENTE %1").arg(i + 1));
    return bench::nuevoDiario(plan, filas, cuenta, [](int asiento) { return 10.0 + (asiento % 997) * 1.37; });
}

// Lines drawn at fixed places, a page every 60 lines with its title: the
// bare visible work of a printout of the rows `sql` gives.
bool bareImpresion(db::Connection &c, const QString &sql, const QVariantList &params, const QString &cola)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bare.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(print::kMeasureDpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&writer);
        const double mm = print::kMeasureDpi / 25.4;
        p.scale(mm, mm);
        QFont font = print::toQFont(print::FontState{QStringLiteral("Arial"), 8, false, false});
        font.setPixelSize(qRound(8.0 * print::kMeasureDpi / 72.0));
        p.setFont(font);
        p.save();
        p.scale(1 / mm, 1 / mm);
        const auto texto = [&](double x, double y, const QString &t) { p.drawText(QPointF(x * mm, y * mm), t); };
        QSqlQuery q(c.database());
        q.setForwardOnly(true);
        q.prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params.at(i));
        if (!q.exec())
            return false;
        int linea = 0;
        const int columnas = q.record().count();
        const double xs[] = {8, 22, 38, 105, 109, 129, 198};
        while (q.next()) {
            if (linea % 60 == 0) {
                if (linea > 0)
                    writer.newPage();
                texto(100, 15, QStringLiteral("LIBRO"));
            }
            const double y = 45 + (linea % 60) * 3.5;
            for (int i = 0; i < columnas; ++i)
                texto(xs[i], y, q.value(i).toString());
            ++linea;
        }
        p.restore();
    }
    QString error;
    if (!print::submitPdfJob(cola, pdf, QStringLiteral("bare"), 1, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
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
    bench::Programa programa(Journal::Registrar_Ventanas);
    if (!programa.empresa)
        return 1;
    db::Connection &c = *programa.empresa;
    FrmPadre &padre = programa.padre;
    ui::ScriptedDialogs &dialogos = programa.dialogos;

    bool fallo = false;
    std::function<void()> medir;
    const QString diario = QStringLiteral(
        "SELECT J.Asiento, J.Fecha, J.Descripcion, J.Debe, J.Cuenta, C.DESCRIPCION, J.Haber FROM T_2024 J LEFT JOIN "
        "T_CUENTAS C ON C.COD_CUENTA = J.Cuenta ORDER BY J.Asiento, J.ID");
    const QString mayor = QStringLiteral("SELECT Asiento, Fecha, Descripcion, Debe, Haber, Haber - Debe FROM T_2024 "
                                         "WHERE Cuenta = ? AND Fecha BETWEEN ? AND ? ORDER BY Fecha, ID");
    const auto imprimir = [&](FrmLibroDiario *w) {
        dialogos.thenPrinter(ui::PrinterChoice{*cola, QString(), 1});
        w->CmdImprimir_Click();
        QApplication::processEvents();
        // A failed printout says so in a critical message.
        for (const auto &d : dialogos.asked())
            fallo |= d.icon == ui::Icon::Critical && d.title != QLatin1String("Faltan cuentas");
        dialogos.clear();
    };
    if (*medida == u"diario") {
        medir = [&] { imprimir(FrmLibroDiario::LibroDiario_Click(padre)); };
    } else if (*medida == u"mayor") {
        medir = [&] {
            FrmLibroDiario *w = FrmLibroDiario::LibroMayor_Click(padre);
            w->TxtCCuenta->setText(Ventas);
            dialogos.thenAnswer(ui::Answer::No);
            imprimir(w);
        };
    } else if (*medida == u"bare-diario") {
        medir = [&] { fallo |= !bareImpresion(c, diario, {}, *cola); };
    } else if (*medida == u"bare-mayor") {
        medir = [&] {
            fallo |= !bareImpresion(c, mayor, {Ventas, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")}, *cola);
        };
    } else {
        std::fprintf(stderr, "unknown measure %s\n", qPrintable(*medida));
        return 2;
    }
    double mejor = 1e9;
    const double inicio = bench::cpuSeconds();
    for (int ronda = 0; bench::otraRonda(ronda, inicio) && (ronda == 0 || bench::cpuSeconds() - inicio < 20.0);
         ++ronda) {
        const double antes = bench::cpuSeconds();
        medir();
        mejor = std::min(mejor, bench::cpuSeconds() - antes);
    }
    if (fallo) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(*medida), qPrintable(dialogos.texts().join(u'|')));
        return 1;
    }
    std::printf("%s %.4f %ld\n", qPrintable(*medida), mejor, bench::peakKb());
    return 0;
}
