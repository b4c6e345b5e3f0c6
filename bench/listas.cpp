// mostrador_bench <folder> prepare <rows>
//     Makes a program folder holding firm 1 ("1.UDL", "1.mdb") with <rows>
//     customers and <rows> articles.
// mostrador_bench <folder> prepare-documents <rows>
//     Adds <rows> sales invoices (five lines each) and <rows> purchase
//     invoices (three lines each) dated in the working year, numbers rising
//     with the dates as in a firm, after a year before holding a quarter as
//     many of each.
// mostrador_bench <folder> <measure>
//     Runs one measure on that folder and prints "<measure> <seconds> <peak KB>".
//     Each measure runs in a process of its own, so the peak memory is its own.
//
// Measures: bare-articles, bare-customers (a lazy QSqlQueryModel over the
// window's query: the bare data-base work), open-articles, open-customers,
// search-customers, search-articles (opening the dialog), key-customers,
// key-articles (one typed letter in the dialog, a letter no name holds, so
// the whole file is searched), save-article, save-customer (modify one and
// save), export, import (what the export wrote, replacing every article).
//
// lists: the two invoice lists, in turns, three rounds (up to fifteen while
// they take under a second), each line the best
// round: open-sales and open-purchases (the main window's launcher, through
// to the grid showing the working year's last rows with their totals), and
// bare-sales and bare-purchases (the same rows, the page of the year's
// highest numbers joined and summed by one plain statement, in a grid).

#include "comun.h"
#include "masterfiles/frmalmacen.h"
#include "masterfiles/frmbuscararticulo.h"
#include "masterfiles/frmbuscarcliente.h"
#include "masterfiles/frmclientes.h"
#include "masterfiles/intercambio.h"
#include "platform/db/connection.h"
#include "platform/db/datalink.h"
#include "platform/os/programfolder.h"
#include "platform/ui/scripteddialogs.h"
#include "sales/documentos.h"
#include "sales/frmprincipal.h"
#include "sales/ventanas.h"
#include "purchases/frmlistadofc.h"
#include "purchases/ventanas.h"
#include "platform/db/dates.h"
#include <QAction>
#include <QSqlError>
#include <algorithm>
#include "shell/configuracion.h"
#include "shell/frmpadre.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {

const QStringList Silabas = {QStringLiteral("ma"), QStringLiteral("ría"), QStringLiteral("jo"),  QStringLiteral("sé"),
                             QStringLiteral("lu"), QStringLiteral("cía"), QStringLiteral("ñu"),  QStringLiteral("el"),
                             QStringLiteral("án"), QStringLiteral("gel"), QStringLiteral("ro"),  QStringLiteral("sa"),
                             QStringLiteral("Pe"), QStringLiteral("dro"), QStringLiteral("Ál"),  QStringLiteral("va")};

QString palabra(QRandomGenerator &azar, int silabas)
{
    QString p;
    for (int i = 0; i < silabas; ++i)
        p += Silabas.at(azar.bounded(int(Silabas.size())));
    p[0] = p[0].toUpper();
    return p;
}

bool preparar(int filas)
{
    auto empresa = bench::nuevaEmpresa();
    if (!empresa)
        return false;
    db::Connection &c = *empresa;
    QRandomGenerator azar(17);
    db::Transaction t(c);
    QSqlQuery cliente(c.database()), articulo(c.database());
    cliente.prepare(QStringLiteral("INSERT INTO T_CLIENTES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    articulo.prepare(QStringLiteral("INSERT INTO T_ALMACEN VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= filas; ++i) {
        const QVariantList c1 = {i,
                                 palabra(azar, 2) + u' ' + palabra(azar, 3),
                                 QStringLiteral("12345678Z"),
                                 QStringLiteral("Calle ") + palabra(azar, 2),
                                 QStringLiteral("41001"),
                                 palabra(azar, 3),
                                 QStringLiteral("954000000"),
                                 QString(),
                                 QString(),
                                 QStringLiteral("43%1").arg(i, 7, 10, QLatin1Char('0')),
                                 false};
        for (int k = 0; k < c1.size(); ++k)
            cliente.bindValue(k, c1.at(k));
        if (!cliente.exec())
            return false;
        const QVariantList a = {QStringLiteral("A%1").arg(i, 8, 10, QLatin1Char('0')),
                                palabra(azar, 3) + u' ' + palabra(azar, 2),
                                QStringLiteral("Familia %1").arg(azar.bounded(20)),
                                QStringLiteral("Proveedor"),
                                1.25 + azar.bounded(1000),
                                20.0,
                                30.0,
                                2.0 + azar.bounded(1000),
                                3.0 + azar.bounded(1000),
                                azar.bounded(100),
                                1,
                                QString(),
                                QString(),
                                21.0};
        for (int k = 0; k < a.size(); ++k)
            articulo.bindValue(k, a.at(k));
        if (!articulo.exec())
            return false;
    }
    cliente.finish();
    articulo.finish();
    if (!t.commit())
        return false;
    return c.exec(QStringLiteral("ANALYZE"));
}

constexpr int Ano = 2026;

// The date of the k-th of `cuantos` documents of `ano`: the dates rise with
// the numbers, over the whole year.
QVariant fechaDe(int ano, qint64 k, qint64 cuantos)
{
    return db::toDbDate(QDate(ano, 1, 1).addDays(int(k * 365 / qMax<qint64>(1, cuantos))));
}

// Sales and purchase invoices of the year before (a quarter of `documentos`)
// and of the working year, numbered in date order.
bool ejecutar(QSqlQuery &q, const QVariantList &valores)
{
    for (int k = 0; k < valores.size(); ++k)
        q.bindValue(k, valores.at(k));
    return q.exec();
}

bool prepararDocumentos(int documentos)
{
    db::Connection c = db::Connection::fromDataLinkFile(QStringLiteral("1.UDL"));
    QRandomGenerator azar(29);
    const int clientes = qMax(1, c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt());
    db::Transaction t(c);
    QSqlQuery proveedor(c.database()), venta(c.database()), lineaVenta(c.database()), compra(c.database()),
        lineaCompra(c.database());
    proveedor.prepare(QStringLiteral("INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE, DNI) VALUES (?, ?, 'B12345678')"));
    for (int i = 1; i <= 1000; ++i) {
        proveedor.bindValue(0, i);
        proveedor.bindValue(1, palabra(azar, 3) + QStringLiteral(" S.L."));
        if (!proveedor.exec())
            return false;
    }
    venta.prepare(QStringLiteral("INSERT INTO T_FACTVENTAS VALUES (?, ?, ?, 'Contado', NULL, 'Contado', NULL)"));
    lineaVenta.prepare(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, "
                                      "RETENCION, REQ, GAR_ART, NLINEA) VALUES (?, ?, ?, ?, ?, 21, 0, 0, NULL, ?)"));
    compra.prepare(QStringLiteral("INSERT INTO T_FACTCOMPRAS (COD_FACTC, FECHA, PROVEEDOR, NFACT, GASTO, TRIMESTRE, "
                                  "SUJETOPASIVO, OBRA) VALUES (?, ?, ?, ?, 'Compras', ?, 0, NULL)"));
    lineaCompra.prepare(QStringLiteral("INSERT INTO T_ARTFACTCOMP (COD_ART, BASE, IVA, C_IVA, RET, C_RET, REFC, "
                                       "C_REFC) VALUES (?, ?, 21, ?, 0, 0, 0, 0)"));
    qint64 numero = 0;
    const struct {
        int ano;
        qint64 cuantos;
    } Anos[] = {{Ano - 1, documentos / 4}, {Ano, documentos}};
    for (const auto &a : Anos) {
        for (qint64 k = 0; k < a.cuantos; ++k) {
            ++numero;
            const QVariant fecha = fechaDe(a.ano, k, a.cuantos);
            if (!ejecutar(venta, {QVariant(numero), fecha, QVariant(1 + azar.bounded(clientes))}))
                return false;
            for (int l = 1; l <= 5; ++l) {
                if (!ejecutar(lineaVenta, {QVariant(numero), QVariant(QStringLiteral("A%1").arg(l, 8, 10, QLatin1Char('0'))),
                                          QVariant(QStringLiteral("Linea %1").arg(l)), QVariant(1 + azar.bounded(5)),
                                          QVariant(10.5 + azar.bounded(100)), QVariant(l)}))
                    return false;
            }
            const QDate dia = db::fromDbDate(fecha).value_or(QDate(a.ano, 1, 1));
            if (!ejecutar(compra, {QVariant(numero), fecha, QVariant(1 + azar.bounded(1000)),
                                      QVariant(QStringLiteral("F-%1").arg(numero)),
                                      QVariant(QString::number((dia.month() - 1) / 3 + 1))}))
                return false;
            for (int l = 1; l <= 3; ++l) {
                const double base = 10.0 + azar.bounded(1000);
                if (!ejecutar(lineaCompra, {QVariant(numero), QVariant(base), QVariant(base * 0.21)}))
                    return false;
            }
        }
    }
    for (QSqlQuery *q : {&proveedor, &venta, &lineaVenta, &compra, &lineaCompra})
        q->finish();
    return t.commit() && c.exec(QStringLiteral("ANALYZE"));
}

// The bare statement of a list's last page: the page of the year's highest
// numbers, along the number index, joined to its party and summed. The date
// is compared through an expression that no index holds, so that neither
// engine walks the date index over the whole year and sorts it: the page
// comes backwards along the number index, as the window reads it.
QString paginaDesnuda(const QString &cabeceras, const QString &clave, const QString &partes, const QString &parte,
                      const QString &lineas, const QStringList &sumas, const QStringList &columnas)
{
    return QStringLiteral("SELECT D.%2, D.FECHA, P.NOMBRE, P.DNI, %7, %6 FROM (SELECT * FROM %1 WHERE COALESCE(FECHA, "
                          "FECHA) BETWEEN '%8-01-01' AND '%8-12-31' ORDER BY %2 DESC LIMIT 256) D LEFT JOIN %3 P ON "
                          "P.%4 = D.%9 LEFT JOIN %5 L ON L.COD_ART = D.%2 GROUP BY D.%2, D.FECHA, P.NOMBRE, P.DNI, %7 "
                          "ORDER BY D.%2")
        .arg(cabeceras, clave, partes, parte, lineas, sumas.join(QStringLiteral(", ")),
             columnas.join(QStringLiteral(", ")))
        .arg(Ano)
        .arg(partes == u"T_CLIENTES" ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDOR"));
}

// Waits until the grid shows a first row.
void esperarFilas(QTableView *grid)
{
    for (int i = 0; i < 100000 && grid->model()->rowCount() == 0; ++i)
        QApplication::processEvents();
}

double medir(const std::function<void()> &trabajo)
{
    const double antes = bench::cpuSeconds();
    trabajo();
    return bench::cpuSeconds() - antes;
}

// The bare work of a list: a lazy model over the same order, first rows shown.
double desnudo(const QString &sql)
{
    db::Connection c = db::Connection::fromDataLinkFile(QStringLiteral("1.UDL"));
    QTableView grid;
    QSqlQueryModel modelo;
    grid.setModel(&modelo);
    grid.show();
    const double s = medir([&] {
        modelo.setQuery(sql, c.database());
        QApplication::processEvents();
    });
    modelo.clear();
    return s;
}

// The two invoice lists against their bare statements, in turns.
int listas(FrmPadre &padre)
{
    db::Connection c = db::Connection::fromDataLinkFile(QStringLiteral("1.UDL"));
    const Documentos::TipoDocumento &ventas = *Documentos::Tipo_Documento(QStringLiteral("T_FACTVENTAS"));
    const Documentos::TipoDocumento &compras = Documentos::Tipo_Compras();
    const QString bareVentas =
        paginaDesnuda(ventas.T_Principal, ventas.Clave, QStringLiteral("T_CLIENTES"), QStringLiteral("COD_CLI"),
                      ventas.T_Articulos, Documentos::Expresiones_Totales(ventas), {QStringLiteral("D.TIPO")});
    const QString bareCompras = paginaDesnuda(
        compras.T_Principal, compras.Clave, QStringLiteral("T_PROVEEDORES"), QStringLiteral("COD_PRO"),
        compras.T_Articulos, Documentos::Expresiones_Totales(compras),
        {QStringLiteral("D.GASTO"), QStringLiteral("D.OBRA"), QStringLiteral("D.NFACT"), QStringLiteral("D.TRIMESTRE"),
         QStringLiteral("D.SUJETOPASIVO")});
    // The grid a bare statement fills: a plain table of the size the lists'
    // grids take in the 1024x768 main window.
    auto desnuda = [&](const QString &sql) {
        return [&c, sql] {
            QTableView grid;
            QSqlQueryModel modelo;
            grid.setModel(&modelo);
            grid.resize(663, 646);
            grid.show();
            const double s = medir([&] {
                modelo.setQuery(sql, c.database());
                QApplication::processEvents();
            });
            if (modelo.rowCount() != 256)
                std::fprintf(stderr, "bare list of %d rows: %s\n", modelo.rowCount(), qPrintable(modelo.lastError().text()));
            return s;
        };
    };
    auto abrirVentas = [&] {
        return medir([&] {
            padre.accion(QStringLiteral("FacturasVentas"))->trigger();
            QApplication::processEvents();
        });
    };
    auto abrirCompras = [&] {
        return medir([&] {
            padre.accion(QStringLiteral("FacturasCompras"))->trigger();
            QApplication::processEvents();
        });
    };
    const struct {
        const char *nombre;
        std::function<double()> vuelta;
    } Medidas[] = {{"bare-sales", desnuda(bareVentas)},
                   {"open-sales", abrirVentas},
                   {"bare-purchases", desnuda(bareCompras)},
                   {"open-purchases", abrirCompras}};
    double mejor[4] = {1e30, 1e30, 1e30, 1e30};
    const double inicio = bench::cpuSeconds();
    for (int vuelta = 0; bench::otraRonda(vuelta, inicio); ++vuelta)
        for (int m = 0; m < 4; ++m)
            mejor[m] = std::min(mejor[m], Medidas[m].vuelta());
    // Both lists show the working year's last invoice, current.
    auto *v = padre.hija<FrmPrincipal>();
    auto *f = padre.hija<FrmListadoFC>();
    if (!v || !f || v->TxtCodigo->text().isEmpty() || v->TxtCodigo->text() != f->TxtCodigo->text()) {
        std::fprintf(stderr, "the lists show no last invoice\n");
        return 1;
    }
    for (int m = 0; m < 4; ++m)
        std::printf("%s %.4f %ld\n", Medidas[m].nombre, mejor[m], bench::peakKb());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "mostrador_bench <folder> prepare <rows> | <measure>\n");
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const QString medida = QString::fromLocal8Bit(argv[2]);
    if (medida == u"prepare")
        return preparar(argc > 3 ? std::atoi(argv[3]) : 1000) ? 0 : 1;
    if (medida == u"prepare-documents")
        return prepararDocumentos(argc > 3 ? std::atoi(argv[3]) : 1000) ? 0 : 1;

    ui::ScriptedDialogs respuestas;  // any question is answered with its default
    ui::ScopedProvider dialogos(respuestas);
    FrmPadre padre;
    padre.sesion.DB_FILE = QStringLiteral("1.UDL");
    padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
    padre.sesion.AnoActual = QStringLiteral("T_%1").arg(Ano);
    Sales::Registrar_Ventanas(padre);
    Purchases::Registrar_Ventanas(padre);
    padre.resize(1024, 768);
    padre.show();
    QApplication::processEvents();
    if (medida == u"lists")
        return listas(padre);

    double segundos = -1;
    if (medida == u"bare-articles") {
        segundos = desnudo(QStringLiteral("SELECT * FROM T_ALMACEN ORDER BY COD_ART"));
    } else if (medida == u"bare-customers") {
        segundos = desnudo(QStringLiteral("SELECT * FROM T_CLIENTES ORDER BY COALESCE(NOMBRE, '') COLLATE ES, COD_CLI"));
    } else if (medida == u"open-articles") {
        segundos = medir([&] {
            auto *w = new FrmAlmacen(padre);
            padre.mostrarHija(w);
            esperarFilas(w->DTA_Almacen);
        });
    } else if (medida == u"open-customers") {
        segundos = medir([&] {
            auto *w = new FrmClientes(padre);
            w->Tabla = QStringLiteral("T_CLIENTES");
            padre.mostrarHija(w);
            esperarFilas(w->DTA_Clientes);
        });
    } else if (medida == u"search-customers" || medida == u"key-customers") {
        FrmBuscarCliente *w = nullptr;
        const double abrir = medir([&] {
            w = &FrmBuscarCliente::Instancia(padre);
            w->Tabla = QStringLiteral("T_CLIENTES");
            w->show();
            esperarFilas(w->DTA_Cliente);
        });
        // One typed letter: the search that runs once typing pauses.
        segundos = medida == u"search-customers" ? abrir : medir([&] {
            w->Text1->setText(QStringLiteral("b"));
            w->buscarYa();
            QApplication::processEvents();
        });
    } else if (medida == u"search-articles" || medida == u"key-articles") {
        FrmBuscarArticulo *w = nullptr;
        const double abrir = medir([&] {
            w = &FrmBuscarArticulo::Instancia(padre);
            w->Llamado = QStringLiteral("Facturas");
            w->Mostrar();
            esperarFilas(w->DTA_Articulos);
        });
        segundos = medida == u"search-articles" ? abrir : medir([&] {
            w->TxtBuscarNom->setText(QStringLiteral("b"));
            w->buscarYa();
            QApplication::processEvents();
        });
    } else if (medida == u"save-article") {
        // Modify the article in the middle of the file and save it.
        auto *w = new FrmAlmacen(padre);
        padre.mostrarHija(w);
        esperarFilas(w->DTA_Almacen);
        w->CmdAlm[1]->click();
        w->TxtAlm[1]->setText(QStringLiteral("Articulo cambiado"));
        segundos = medir([&] {
            w->CmdAlm[2]->click();
            QApplication::processEvents();
        });
    } else if (medida == u"save-customer") {
        auto *w = new FrmClientes(padre);
        w->Tabla = QStringLiteral("T_CLIENTES");
        padre.mostrarHija(w);
        esperarFilas(w->DTA_Clientes);
        w->CmdCliente[1]->click();
        w->TxtCliente[1]->setText(QStringLiteral("Cliente cambiado"));
        segundos = medir([&] {
            w->CmdCliente[2]->click();
            QApplication::processEvents();
        });
    } else if (medida == u"export") {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        QString error;
        segundos = medir([&] {
            if (!Intercambio::Exportar_Articulos(c, &error))
                std::fprintf(stderr, "%s\n", qPrintable(error));
        });
    } else if (medida == u"import") {
        // Imports what the export wrote, in place of the current articles.
        QFile::remove(os::pathOf(Intercambio::Fichero_Importacion));
        QFile::copy(os::pathOf(Intercambio::Fichero_Exportacion), QDir::current().filePath(Intercambio::Fichero_Importacion));
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        QString error;
        segundos = medir([&] {
            if (!Intercambio::Importar_Articulos(c, true, &error))
                std::fprintf(stderr, "%s\n", qPrintable(error));
        });
    } else {
        std::fprintf(stderr, "unknown measure %s\n", argv[2]);
        return 2;
    }
    std::printf("%s %.4f %ld\n", argv[2], segundos, bench::peakKb());
    return 0;
}
