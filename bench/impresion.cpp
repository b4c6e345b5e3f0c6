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
//   bare-mayor    that account's lines by one plain statement, drawn as the
//                 ledger printout shows them (page headers, the account's
//                 heading, dates, amounts set right, running balance, total)
//                 into a PDF file, the file sent as a job; then the lines
//                 shown in a plain grid, as the ledger window shows them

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
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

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

// Arial of `puntos` points at the measuring resolution.
QFont letra(int puntos, bool cursiva = false)
{
    QFont font = print::toQFont(print::FontState{QStringLiteral("Arial"), static_cast<double>(puntos), false, cursiva});
    font.setPixelSize(qRound(puntos * print::kMeasureDpi / 72.0));
    return font;
}

// The rows of `sql` read forward by one plain statement.
std::optional<QSqlQuery> filas(db::Connection &c, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        return std::nullopt;
    return q;
}

// A PDF of A4 pages drawn by `dibujar` (on a painter measuring in
// millimetres, Arial 8 set), sent as one job to `cola`.
bool barePdf(const QString &cola, const std::function<bool(QPainter &, double mm)> &dibujar)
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
        p.setFont(letra(8));
        p.save();
        p.scale(1 / mm, 1 / mm);
        if (!dibujar(p, mm))
            return false;
        p.restore();
    }
    QString error;
    if (!print::submitPdfJob(cola, pdf, QStringLiteral("bare"), 1, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Lines drawn at fixed places, a page every 60 lines with its title: the
// bare visible work of a printout of the rows `sql` gives.
bool bareImpresion(db::Connection &c, const QString &sql, const QVariantList &params, const QString &cola)
{
    return barePdf(cola, [&](QPainter &p, double mm) {
        const auto texto = [&](double x, double y, const QString &t) { p.drawText(QPointF(x * mm, y * mm), t); };
        auto q = filas(c, sql, params);
        if (!q)
            return false;
        int linea = 0;
        const int columnas = q->record().count();
        const double xs[] = {8, 22, 38, 105, 109, 129, 198};
        while (q->next()) {
            if (linea % 60 == 0) {
                if (linea > 0)
                    static_cast<QPdfWriter *>(p.device())->newPage();
                texto(100, 15, QStringLiteral("LIBRO"));
            }
            const double y = 45 + (linea % 60) * 3.5;
            for (int i = 0; i < columnas; ++i)
                texto(xs[i], y, q->value(i).toString());
            ++linea;
        }
        return true;
    });
}

// An amount as the printouts show it: thousands grouped by dots, two
// decimals after a comma ("-12.560,00").
QString importe(double v)
{
    const QString cifras = QString::number(std::fabs(v), 'f', 2);
    QString entero = cifras.left(cifras.size() - 3);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, u'.');
    return (v <= -0.005 ? QStringLiteral("-") : QString()) + entero + u',' + cifras.right(2);
}

// The ledger of one account as the ledger printout shows it, by the plainest
// means: each page's header (title, firm, period, page number, box), the
// account's heading and column heads, each line's entry, date, concept,
// amounts and running balance (amounts set right), the account's total.
bool bareMayor(db::Connection &c, const QString &cuenta, const QString &firma, const QString &cola)
{
    return barePdf(cola, [&](QPainter &p, double mm) {
        const auto texto = [&](double x, double y, const QString &t, bool derecha = false) {
            p.drawText(QPointF((derecha ? x - p.fontMetrics().horizontalAdvance(t) / mm : x) * mm, y * mm), t);
        };
        const auto centrado = [&](double x, double y, const QString &t) {
            p.drawText(QPointF(x * mm - p.fontMetrics().horizontalAdvance(t) / 2.0, y * mm), t);
        };
        auto nombre = filas(c, QStringLiteral("SELECT DESCRIPCION FROM T_CUENTAS WHERE COD_CUENTA = ?"), {cuenta});
        auto q = filas(c, QStringLiteral("SELECT Asiento, Fecha, Descripcion, Debe, Haber FROM T_2024 WHERE Cuenta = ? "
                                         "AND Fecha BETWEEN ? AND ? ORDER BY Fecha, ID"),
                       {cuenta, QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31")});
        if (!nombre || !q)
            return false;
        const QString descripcion = nombre->next() ? nombre->value(0).toString() : QString();
        int pagina = 0;
        const auto cabecera = [&] {
            if (pagina++ > 0)
                static_cast<QPdfWriter *>(p.device())->newPage();
            p.setFont(letra(16));
            centrado(100, 15, QStringLiteral("LIBRO MAYOR"));
            p.setFont(letra(9, true));
            texto(20, 28, firma);
            p.setFont(letra(9));
            centrado(100, 23, QStringLiteral("Entre 01/01/2024 y 31/12/2024"));
            texto(160, 27, QStringLiteral("PAGINA........ %1").arg(pagina));
            p.drawRect(QRectF(10 * mm, 10 * mm, 190 * mm, 24 * mm));
            p.setFont(letra(8));
        };
        double y = 40;
        const auto salto = [&](double siguiente) {
            if (siguiente <= 265)
                return siguiente;
            cabecera();
            return 40.0;
        };
        cabecera();
        y = salto(y + 10);
        p.drawLine(QPointF(20 * mm, (y - 1) * mm), QPointF(190 * mm, (y - 1) * mm));
        texto(20, y, QStringLiteral("CUENTA: ") + cuenta);
        texto(60, y, QStringLiteral("DESCRIPCION: ") + descripcion);
        p.drawLine(QPointF(20 * mm, (y + 4) * mm), QPointF(190 * mm, (y + 4) * mm));
        y = salto(y + 5);
        texto(20, y, QStringLiteral("ASIENTO"));
        texto(40, y, QStringLiteral("FECHA"));
        texto(60, y, QStringLiteral("CONCEPTO"));
        texto(140, y, QStringLiteral("DEBE"), true);
        texto(160, y, QStringLiteral("HABER"), true);
        texto(180, y, QStringLiteral("SALDO"), true);
        y = salto(y + 5);
        double debe = 0, haber = 0;
        while (q->next()) {
            const double d = q->value(3).toDouble(), h = q->value(4).toDouble();
            debe += d;
            haber += h;
            texto(20, y, q->value(0).toString());
            texto(40, y, q->value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
            texto(60, y, q->value(2).toString().left(40));
            if (d != 0)
                texto(140, y, importe(d), true);
            if (h != 0)
                texto(160, y, importe(h), true);
            texto(180, y, importe(haber - debe), true);
            y = salto(y + 4);
        }
        y = salto(y + 2);
        p.drawLine(QPointF(120 * mm, y * mm), QPointF(180 * mm, y * mm));
        y = salto(y + 1);
        texto(60, y, QStringLiteral("TOTAL ........................"));
        if (debe != 0)
            texto(140, y, importe(debe), true);
        if (haber != 0)
            texto(160, y, importe(haber), true);
        texto(180, y, importe(haber - debe), true);
        return true;
    });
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
            fallo |= !bareMayor(c, Ventas, padre.sesion.Empresa, *cola);
            // The account's lines shown, as the ledger window's grid shows
            // them after its printout: a plain table of that grid's size in
            // the 1024x768 main window, painted, holding the first rows a
            // grid reads (the engine's driver would otherwise fetch them all).
            QTableView grid;
            QSqlQueryModel modelo;
            grid.setModel(&modelo);
            grid.resize(726, 295);
            grid.show();
            QSqlQuery q(c.database());
            q.prepare(QStringLiteral("SELECT Asiento, Fecha, Descripcion, Debe, Haber FROM T_2024 WHERE Cuenta = ? AND "
                                     "Fecha BETWEEN ? AND ? ORDER BY Fecha, ID LIMIT 256"));
            q.addBindValue(Ventas);
            q.addBindValue(QStringLiteral("2024-01-01"));
            q.addBindValue(QStringLiteral("2024-12-31"));
            fallo |= !q.exec();
            modelo.setQuery(std::move(q));
            QApplication::processEvents();
            fallo |= modelo.rowCount() == 0;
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
