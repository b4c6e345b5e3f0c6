/*
 * Creates the data a program folder needs to start, and builds or completes firm data bases from
 * the SQL scripts held in the program's resources. Preparar goes through the files in order of
 * dependence: template data base, template configuration, settings, example layouts and lastly the
 * catalogue, whose example firm is a copy of the template. The same firm scripts serve two ends:
 * crearBase runs them whole into a new file, while Completar_Base picks out the statements an
 * existing data base lacks. Failures travel up as false, with the text in an optional error
 * pointer.
 */
#include "shell/instalacion.h"

#include "platform/db/connection.h"
#include "platform/db/databasecopy.h"
#include "platform/db/datalink.h"
#include "platform/db/script.h"
#include "platform/os/programfolder.h"
#include "platform/text/linefiles.h"
#include "shell/ajustes.h"
#include "shell/configempresa.h"
#include "shell/empresas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace Instalacion {

namespace {

const QString CatalogoBase = QStringLiteral("EMPRESAS.MDB");

QString recurso(const QString &nombre, QString *error)
{
    // The ":/" prefix makes Qt read from the resources inside the program, so no schema file is
    // needed on disk. A failure comes back as a null string, which scriptsEmpresa tests for.
    QFile f(QStringLiteral(":/schema/") + nombre);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Falta el esquema %1").arg(nombre);
        return QString();
    }
    return QString::fromUtf8(f.readAll());
}

// Builds a data base from scripts into a new file, first under a temporary
// name, so a half-built file never stands under the final one.
bool crearBase(const QString &fichero, const QStringList &scripts, QString *error)
{
    const QString destino = os::pathOf(fichero);
    if (QFileInfo::exists(destino)) {
        if (error)
            *error = QStringLiteral("%1 ya existe").arg(fichero);
        return false;
    }
    // The temporary file sits beside the final one, so the rename stays within one folder. A
    // leftover from an interrupted run is removed first, or the scripts would meet tables that
    // already exist.
    const QString temporal = destino + QStringLiteral(".nuevo");
    QFile::remove(temporal);
    bool ok = true;
    {
        // The connection lives only in this block: it has to be gone before the file is renamed or
        // removed below, since an open file can refuse both.
        db::Connection c = db::Connection::sqliteFile(temporal, db::Connection::Mode::Create);
        ok = c.isOpen() && c.exec(QStringLiteral("PRAGMA user_version = 1"));
        if (!ok && error)
            *error = QStringLiteral("%1: %2").arg(fichero, c.lastError());
        // The first failure ends the loop, so the error text stays that of the script that failed,
        // or of the opening.
        for (const QString &script : scripts) {
            if (!ok)
                break;
            QString fallo;
            ok = db::runScript(c, script, &fallo);
            if (!ok && error)
                *error = QStringLiteral("%1: %2").arg(fichero, fallo);
        }
    }
    // QFile::rename does not overwrite, so a file that appeared under the final name after the
    // check above is kept and the build counts as failed.
    if (ok && !QFile::rename(temporal, destino)) {
        ok = false;
        if (error)
            *error = QStringLiteral("No se puede crear %1").arg(fichero);
    }
    if (!ok)
        QFile::remove(temporal);
    return ok;
}

// Pads to two digits: 1 gives EMP01 and 10 gives EMP10.
QString nombreAcceso(int n) { return QStringLiteral("EMP%1").arg(n, 2, 10, QChar(u'0')); }

// Fills the catalogue in two stages: first the rows, committed together, then the files those rows
// refer to. It expects the template data base to exist already, which Preparar sees to before
// calling it.
bool crearCatalogo(QString *error)
{
    QString esquemaError;
    const QString esquema = recurso(QStringLiteral("catalogo.sql"), &esquemaError);
    if (esquema.isEmpty()) {
        if (error)
            *error = esquemaError;
        return false;
    }
    // An EMPRESAS.MDB already in the folder is kept and only topped up below, because crearBase
    // would refuse an existing file.
    if (!os::fileExists(CatalogoBase) && !crearBase(CatalogoBase, {esquema}, error))
        return false;
    db::Connection c = db::Connection::sqliteFile(CatalogoBase);
    if (!c.isOpen()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(CatalogoBase, c.lastError());
        return false;
    }
    db::Transaction t(c);
    bool ok = t.isActive();
    // A slot row is added only when its link name is absent, so running this again makes no
    // duplicates. For n = 1 the row is EMP01.udl with working name EMP01, and 'NO_FILE' as its
    // data base.
    for (int n = 1; ok && n <= NumAccesos; ++n) {
        const QString stem = nombreAcceso(n);
        if (c.scalar(QStringLiteral("SELECT count(*) FROM T_ACCESOS WHERE F_ACCESS = ?"), {stem + QStringLiteral(".udl")}).toInt() == 0)
            ok = c.exec(QStringLiteral("INSERT INTO T_ACCESOS (F_ACCESS, DB_FILE, DB_TRABAJO) VALUES (?, 'NO_FILE', ?)"),
                        {stem + QStringLiteral(".udl"), stem});
    }
    // The example firm, only into a catalogue without firms.
    const bool sinEmpresas = ok && c.scalar(QStringLiteral("SELECT count(*) FROM T_EMPRESAS")).toInt() == 0;
    if (sinEmpresas)
        ok = c.exec(QStringLiteral("INSERT INTO T_EMPRESAS (COD_EMP, NOMBRE_EMP, DNI, DIRECCION, CP, POBLACION, ESTADO, "
                                   "DECIMALES) VALUES (1, ?, ?, ?, ?, ?, 'LIBRE', 2)"),
                    {QStringLiteral("EMPRESA DE EJEMPLO"), QStringLiteral("12345678Z"), QStringLiteral("C/ Mayor, 1"),
                     QStringLiteral("28001"), QStringLiteral("Madrid (Madrid)")});
    if (!ok || !t.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(CatalogoBase, c.lastError());
        return false;
    }
    // Each slot's link names a data base of the same stem, EMP01.udl pointing to EMP01.MDB. Only
    // the links are written here, not those data bases.
    for (int n = 1; n <= NumAccesos; ++n) {
        const QString stem = nombreAcceso(n);
        if (!os::fileExists(stem + QStringLiteral(".udl")) &&
            !db::writeDataLink(stem + QStringLiteral(".udl"), db::sqliteLink(stem + QStringLiteral(".MDB")), error))
            return false;
    }
    // The flag was worked out before the example row went in; counting again here would find that
    // row.
    if (sinEmpresas) {
        if (!Empresas::Crear_Enlace(1, error))
            return false;
        if (!os::fileExists(QStringLiteral("1.mdb")) &&
            !db::copyDatabase(Plantilla, QStringLiteral("1.mdb"), error))
            return false;
        if (!os::fileExists(QStringLiteral("1.CFG"))) {
            // A line holds key and value together inside the quotes, so replacing a value means
            // building the whole line again from the key at the same index.
            QStringList lineas = Lineas_Config_Plantilla();
            lineas[13] = text::quoted(ConfigEmpresa::Claves()[13] + QStringLiteral("EMPRESA DE EJEMPLO"));
            lineas[15] = text::quoted(ConfigEmpresa::Claves()[15] + QStringLiteral("12345678Z"));
            lineas[16] = text::quoted(ConfigEmpresa::Claves()[16] + QStringLiteral("C/ Mayor, 1"));
            lineas[17] = text::quoted(ConfigEmpresa::Claves()[17] + QStringLiteral("28001 - Madrid - Madrid"));
            if (!text::writeLines(os::pathOf(QStringLiteral("1.CFG")), lineas, error))
                return false;
        }
    }
    return true;
}

}  // namespace

QStringList Lineas_Config_Plantilla()
{
    ConfigEmpresa::Valores v;
    v[1] = v[2] = v[4] = v[5] = QStringLiteral("0");
    v[12] = QStringLiteral("TRUE");
    v[19] = v[20] = QStringLiteral("0");
    v[26] = QStringLiteral("21");
    v[28] = QStringLiteral("0");
    v[29] = QStringLiteral("5");
    v[30] = QStringLiteral("0");
    v[32] = QStringLiteral("1");
    v[33] = v[34] = QStringLiteral("0");
    v[37] = v[38] = QStringLiteral("0");
    v[39] = QStringLiteral("Courier New");
    // Every roll printout fits the narrow roll at this size.
    v[40] = QStringLiteral("5");
    v[41] = v[42] = QStringLiteral("0");
    v[44] = v[45] = QStringLiteral("0");
    v[46] = v[47] = QStringLiteral("0");
    QStringList lineas;
    for (int n = 0; n < ConfigEmpresa::NumLineas; ++n)
        lineas << text::quoted(ConfigEmpresa::Claves()[n] + v[n]);
    return lineas;
}

namespace {

// The scripts that build a firm data base, in order.
std::optional<QStringList> scriptsEmpresa(QString *error)
{
    QStringList scripts;
    // Sorting by name makes the resource names decide the order of execution. A script that needs
    // a table of another must therefore sort after it.
    const QStringList nombres = QDir(QStringLiteral(":/schema/empresa")).entryList(QDir::Files, QDir::Name);
    for (const QString &nombre : nombres) {
        const QString script = recurso(QStringLiteral("empresa/") + nombre, error);
        // One unreadable script gives up the whole list, so no data base is built from part of the
        // schema.
        if (script.isNull())
            return std::nullopt;
        scripts << script;
    }
    return scripts;
}

}  // namespace

bool Crear_Base_Empresa(const QString &fichero, QString *error)
{
    const auto scripts = scriptsEmpresa(error);
    return scripts && crearBase(fichero, *scripts, error);
}

// Works in two passes: it first compares the scripts with the data base and gathers what is
// missing, then runs the gathered statements in one transaction. Nothing is changed during the
// comparison, so tableExists and indexExists answer for the data base as it was received.
bool Completar_Base(db::Connection &conexion, QString *error)
{
    const auto scripts = scriptsEmpresa(error);
    if (!scripts)
        return false;
    // The word straight after TABLE or INTO is taken as the table's name, so the scripts have to
    // write the plain name there. The pattern for indexes below asks the same.
    static const QRegularExpression tabla(QStringLiteral("^(?:CREATE\\s+TABLE|INSERT\\s+INTO)\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indice(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList faltan;
    QStringList pendientes;
    for (const QString &script : *scripts) {
        for (const QString &sentencia : db::splitScript(script)) {
            // An index the data base lacks is built (a firm made before the
            // index existed gets it at its next opening).
            const QString nombreIndice = indice.match(sentencia).captured(1);
            if (!nombreIndice.isEmpty()) {
                // Statements keep their script order, so an index on a table that is itself
                // missing runs after that table's CREATE, provided the script has them in that
                // order.
                if (!conexion.indexExists(nombreIndice))
                    pendientes << sentencia;
                continue;
            }
            const QString nombre = tabla.match(sentencia).captured(1);
            if (nombre.isEmpty())
                continue;
            if (sentencia.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) && !conexion.tableExists(nombre))
                faltan << nombre.toUpper();
            // Rows go in only for tables found missing, so a table the firm already has does not
            // receive its starting rows a second time. This needs the CREATE to come before its
            // INSERTs. Names are compared in upper case, so the two may differ in case.
            if (faltan.contains(nombre.toUpper()))
                pendientes << sentencia;
        }
    }
    // A complete data base leaves here without a transaction, which keeps the usual opening of a
    // firm free of writes.
    if (pendientes.isEmpty())
        return true;
    db::Transaction t(conexion);
    bool ok = t.isActive();
    for (const QString &sentencia : std::as_const(pendientes)) {
        if (!ok)
            break;
        ok = db::runScript(conexion, sentencia + u';', error);
    }
    if (ok && !t.commit()) {
        ok = false;
        if (error)
            *error = conexion.lastError();
    }
    return ok;
}

namespace {

// The example layout of a sheet of price labels: A4 landscape, three rows
// of four labels, each row 66 mm high and each column 74 mm wide.
QStringList Ejemplo_Posiciones_Etiquetas()
{
    QStringList lineas{text::quoted(QStringLiteral("POSICIONES=12"))};
    // i / 4 is the row and i % 4 the column. Label 6 is in row 1, column 2, giving Y6=72 (6 + 66)
    // and X6=185 (37 + 148). The Y lines all come before the X lines.
    for (int i = 0; i < 12; ++i)
        lineas << text::quoted(QStringLiteral("Y%1=%2").arg(i).arg(6 + (i / 4) * 66));
    for (int i = 0; i < 12; ++i)
        lineas << text::quoted(QStringLiteral("X%1=%2").arg(i).arg(37 + (i % 4) * 74));
    return lineas;
}

// The example places of the shipping label's fields on its 110 x 80 mm form.
QStringList Ejemplo_Lugares_Envio()
{
    struct Lugar {
        const char *nombre;
        int x, y;
    };
    static const Lugar lugares[] = {
        {"Remite", 20, 3},       {"Direccion remite", 20, 8}, {"CP y ciudad remite", 20, 13},
        {"Telefono remite", 20, 18}, {"Destinatario", 25, 29}, {"Direccion", 25, 35},
        {"CP", 25, 41},          {"Ciudad", 40, 41},          {"Provincia", 25, 47},
        {"Telefono", 25, 53},    {"Bultos", 3, 70},           {"Envio por", 18, 70},
        {"Peso Kg", 48, 70},     {"Fecha", 62, 70},           {"Ref.", 85, 70},
    };
    QStringList lineas;
    // Each field takes three unquoted lines, name, x and y: "CP", "25", "41". The 15 fields make
    // 45 lines.
    for (const Lugar &l : lugares)
        lineas << QString::fromLatin1(l.nombre) << QString::number(l.x) << QString::number(l.y);
    return lineas;
}

}  // namespace

bool Preparar(QString *error)
{
    // This comes first because crearCatalogo copies the template to make the example firm's 1.mdb.
    if (!os::fileExists(Plantilla) && !Crear_Base_Empresa(Plantilla, error))
        return false;
    if (!os::fileExists(PlantillaConfig) &&
        !text::writeLines(os::pathOf(PlantillaConfig), Lineas_Config_Plantilla(), error))
        return false;
    if (!Ajustes::Crear_Si_Falta(error))
        return false;
    for (const auto &[nombre, lineas] : {std::pair{QStringLiteral("CFGPOS.CFG"), Ejemplo_Posiciones_Etiquetas()},
                                         std::pair{QStringLiteral("Posiciones.txt"), Ejemplo_Lugares_Envio()}}) {
        if (!os::fileExists(nombre) && !text::writeLines(os::pathOf(nombre), lineas, error))
            return false;
    }
    // The link is what is tested, not EMPRESAS.MDB, so a folder whose link leads to another data
    // base gets no local catalogue. It is written after crearCatalogo has succeeded, because its
    // presence makes later starts skip this step.
    if (!os::fileExists(Catalogo)) {
        if (!crearCatalogo(error))
            return false;
        if (!db::writeDataLink(Catalogo, db::sqliteLink(CatalogoBase), error))
            return false;
    }
    return true;
}

}  // namespace Instalacion
