/*
 * Copies the firm's articles into an SQLite exchange file and puts a copy of that file in the
 * user's home folder. Exportar drives the work: Llenar_Base_Exportacion finds the file through the
 * data link, creates what is missing and swaps the rows in one transaction, and only after that is
 * the file copied. The steps hand back false or nullopt with a text in `error`, and Exportar alone
 * talks to the user.
 */
#include "masterfiles/exportacion.h"

#include "platform/db/connection.h"
#include "platform/db/databasecopy.h"
#include "platform/db/datalink.h"
#include "platform/os/programfolder.h"
#include "platform/ui/dialogs.h"
#include "shell/configuracion.h"

#include <QDir>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

namespace Exportacion {

namespace {

// The exchange table: the article file's first twelve columns. It is for
// other programs, so its text columns use SQLite's own comparison, not ours.
const QString TablaExportacion = QStringLiteral(
    "CREATE TABLE T_ALMACEN ("
    "COD_ART VARCHAR(49) NOT NULL PRIMARY KEY, DES_ART VARCHAR(119), FAM_ART VARCHAR(25), PRO_ART VARCHAR(50), "
    "PVD_ART NUMERIC(19,4), MAR1_ART DOUBLE, MAR2_ART DOUBLE, PVP1_ART NUMERIC(19,4), PVP2_ART NUMERIC(19,4), "
    "STK_ART SMALLINT, STKM_ART SMALLINT, GAR_ART VARCHAR(50))");

// Callers may pass a null `error` when they do not want the text.
void poner(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

// The names of the first twelve columns of T_ALMACEN on `conexion`, in order;
// nullopt when the table cannot be read or has fewer columns.
std::optional<QStringList> columnas(db::Connection &conexion, const QString &base, QString *error)
{
    // The condition is false for any row, so the query brings the column names without reading
    // articles.
    auto q = conexion.select(QStringLiteral("SELECT * FROM T_ALMACEN WHERE 1 = 0"));
    if (!q) {
        poner(error, QStringLiteral("No se puede leer la tabla T_ALMACEN de %1: %2").arg(base, conexion.lastError()));
        return std::nullopt;
    }
    const QSqlRecord r = q->record();
    if (r.count() < ColumnasExportadas) {
        poner(error, QStringLiteral("La tabla T_ALMACEN de %1 tiene %2 columnas; hacen falta %3")
                         .arg(base)
                         .arg(r.count())
                         .arg(ColumnasExportadas));
        return std::nullopt;
    }
    QStringList nombres;
    for (int i = 0; i < ColumnasExportadas; ++i)
        nombres << r.fieldName(i);
    return nombres;
}

}  // namespace

QString Destino_Copia() { return QDir(QDir::homePath()).filePath(BaseExportacion); }

std::optional<QString> Fichero_Exportacion(QString *error)
{
    // The link is written only when its file is missing. One already there is kept, and with it
    // the place it names for the exchange file.
    if (!os::fileExists(EnlaceExportacion) &&
        !db::writeDataLink(EnlaceExportacion, db::sqliteLink(BaseExportacion), error))
        return std::nullopt;
    const auto enlace = db::readDataLink(EnlaceExportacion, error);
    if (!enlace)
        return std::nullopt;
    // The caller opens the result as an SQLite file, so a link to another engine has to stop here.
    if (enlace->engine != db::Engine::SQLite) {
        poner(error, QStringLiteral("%1 no nombra un fichero de datos").arg(EnlaceExportacion));
        return std::nullopt;
    }
    return os::pathOf(enlace->dataSource);
}

bool Llenar_Base_Exportacion(const Sesion &sesion, QString *error)
{
    const auto fichero = Fichero_Exportacion(error);
    if (!fichero)
        return false;
    db::Connection destino(db::sqliteLink(*fichero), db::Connection::Mode::Create);
    if (!destino.isOpen()) {
        poner(error, destino.lastError());
        return false;
    }
    // The table is created only when missing; an existing one keeps its layout, which is why its
    // column names are read below.
    if (!destino.tableExists(QStringLiteral("T_ALMACEN")) && !destino.exec(TablaExportacion)) {
        poner(error, destino.lastError());
        return false;
    }
    db::Connection empresa = Configuracion::Conexion_Empresa(sesion);
    if (!empresa.isOpen()) {
        poner(error, empresa.lastError());
        return false;
    }
    // The insert uses the exchange table's own names. For the firm's table only the check for
    // twelve columns matters, since its values are taken by position.
    const auto nombres = columnas(destino, BaseExportacion, error);
    if (!nombres || !columnas(empresa, QStringLiteral("la empresa"), error))
        return false;
    auto articulos = empresa.select(QStringLiteral("SELECT * FROM T_ALMACEN"));
    if (!articulos) {
        poner(error, empresa.lastError());
        return false;
    }

    QStringList marcas;
    for (int i = 0; i < ColumnasExportadas; ++i)
        marcas << QStringLiteral("?");
    // Gives one name and one placeholder per exported column, twelve of each, in the order in
    // which the values are bound below.
    const QString alta = QStringLiteral("INSERT INTO T_ALMACEN (%1) VALUES (%2)")
                             .arg(nombres->join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));

    // From here on each return before commit leaves the transaction unfinished, so the DELETE does
    // not last without the new rows.
    db::Transaction t(destino);
    if (!t.isActive() || !destino.exec(QStringLiteral("DELETE FROM T_ALMACEN"))) {
        poner(error, destino.lastError());
        return false;
    }
    while (articulos->next()) {
        QVariantList valores;
        // Stops after position 11, GAR_ART; the picture and the VAT rate follow it in the firm's
        // table.
        for (int i = 0; i < ColumnasExportadas; ++i)
            valores << articulos->value(i);
        if (!destino.exec(alta, valores)) {
            // Names the article by its code, so the user can find the row that stopped the export.
            poner(error, QStringLiteral("Articulo %1: %2").arg(articulos->value(0).toString(), destino.lastError()));
            return false;
        }
    }
    if (!t.commit()) {
        poner(error, destino.lastError());
        return false;
    }
    return true;
}

bool Exportar(const Sesion &sesion)
{
    QString error;
    const QString destino = Destino_Copia();
    bool hecho = Llenar_Base_Exportacion(sesion, &error);
    if (hecho) {
        const auto fichero = Fichero_Exportacion(&error);
        // The connection that filled the file was local to Llenar_Base_Exportacion and is gone by
        // now, so the copy is taken from a file this export no longer holds open.
        hecho = fichero && db::copyDatabase(*fichero, destino, &error);
    }
    if (!hecho) {
        ui::msgBox(QStringLiteral("No se han podido exportar los articulos:\n") + error, ui::Buttons::Ok,
                   ui::Icon::Critical, TituloExportar);
        return false;
    }
    ui::msgBox(QStringLiteral("Proceso Concluido Satisfactoriamente, los articulos se encuentran en ") +
                   QDir::toNativeSeparators(destino),
               ui::Buttons::Ok, ui::Icon::Information, TituloExportar);
    return true;
}

}  // namespace Exportacion
