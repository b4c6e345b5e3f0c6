// mostrador_bench <folder> prepare <rows>
//     Makes a program folder holding firm 1 ("1.UDL", "1.mdb") with <rows>
//     customers and <rows> articles.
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
                                 QStringLiteral("430%1").arg(i, 6, 10, QLatin1Char('0')),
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

// Adds `documentos` invoices dated in 2026, five lines each, for the
// customers of the folder.
bool prepararVentas(int documentos)
{
    db::Connection c(db::sqliteLink(QStringLiteral("1.mdb")));
    QRandomGenerator azar(29);
    const int clientes = c.scalar(QStringLiteral("SELECT count(*) FROM T_CLIENTES")).toInt();
    db::Transaction t(c);
    QSqlQuery cabecera(c.database()), linea(c.database());
    cabecera.prepare(QStringLiteral("INSERT INTO T_FACTVENTAS VALUES (?, ?, ?, ?, ?, ?, ?)"));
    linea.prepare(QStringLiteral("INSERT INTO T_ARTFACTVENT (COD_ART, REF, CONCEPTO, UNID, PREUNID, IVA, RETENCION, "
                                 "REQ, GAR_ART, NLINEA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int d = 1; d <= documentos; ++d) {
        const qint64 numero = 20260000LL + d;  // past 9999 the number simply goes on
        const QVariantList h = {numero, QDate(2026, 1, 1).addDays(d % 365).toString(Qt::ISODate),
                                1 + azar.bounded(qMax(1, clientes)), QString(), QString(),
                                QStringLiteral("Contado"), QString()};
        for (int k = 0; k < h.size(); ++k)
            cabecera.bindValue(k, h.at(k));
        if (!cabecera.exec())
            return false;
        for (int l = 1; l <= 5; ++l) {
            const QVariantList v = {numero, QStringLiteral("A%1").arg(l, 8, 10, QLatin1Char('0')),
                                    QStringLiteral("Linea %1").arg(l), 1 + azar.bounded(5), 10.5 + azar.bounded(100),
                                    21.0, 0.0, 0.0, QString(), l};
            for (int k = 0; k < v.size(); ++k)
                linea.bindValue(k, v.at(k));
            if (!linea.exec())
                return false;
        }
    }
    cabecera.finish();
    linea.finish();
    return t.commit() && c.exec(QStringLiteral("ANALYZE"));
}

// Waits until the grid shows a first row.
void esperarFilas(QTableView *grid)
{
    for (int i = 0; i < 100000 && grid->model()->rowCount() == 0; ++i)
        QApplication::processEvents();
}

double medir(const std::function<void()> &trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    trabajo();
    return reloj.nsecsElapsed() / 1e9;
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
    if (medida == u"prepare-sales")
        return prepararVentas(argc > 3 ? std::atoi(argv[3]) : 1000) ? 0 : 1;

    ui::ScriptedDialogs respuestas;  // any question is answered with its default
    ui::ScopedProvider dialogos(respuestas);
    FrmPadre padre;
    padre.sesion.DB_FILE = QStringLiteral("1.UDL");
    padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
    padre.sesion.AnoActual = QStringLiteral("T_2026");
    padre.show();
    QApplication::processEvents();

    double segundos = -1;
    if (medida == u"bare-articles") {
        segundos = desnudo(QStringLiteral("SELECT * FROM T_ALMACEN ORDER BY COD_ART"));
    } else if (medida == u"bare-customers") {
        segundos = desnudo(QStringLiteral("SELECT * FROM T_CLIENTES ORDER BY COALESCE(NOMBRE, '') COLLATE ES, COD_CLI"));
    } else if (medida == u"bare-sales") {
        // The grouped statement the list stands for, over the working year.
        QStringList sumas;
        for (const QString &e : Documentos::Expresiones_Totales())
            sumas << QStringLiteral("%1").arg(e);
        segundos = desnudo(QStringLiteral("SELECT D.COD_FACTV, D.FECHA, C.NOMBRE, C.DNI, D.TIPO, %1 FROM T_FACTVENTAS D "
                                          "LEFT JOIN T_CLIENTES C ON C.COD_CLI = D.CLIENTE "
                                          "LEFT JOIN T_ARTFACTVENT L ON L.COD_ART = D.COD_FACTV "
                                          "WHERE D.FECHA >= '2026-01-01' AND D.FECHA <= '2026-12-31' "
                                          "GROUP BY D.COD_FACTV, D.FECHA, C.NOMBRE, C.DNI, D.TIPO ORDER BY D.COD_FACTV")
                               .arg(sumas.join(QStringLiteral(", "))));
    } else if (medida == u"open-sales") {
        segundos = medir([&] {
            FrmPrincipal::Mostrar_Tipo(padre, *Documentos::Tipo_Documento(QStringLiteral("T_FACTVENTAS")));
            auto *w = padre.findChild<FrmPrincipal *>();
            esperarFilas(w->DTA_Listado);
        });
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
