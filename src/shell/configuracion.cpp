/*
 * Gives the windows their connection to the open firm, together with small helpers for statements,
 * configuration lines, printing and the yearly journal tables. DB_FILE of the session decides
 * which data base is meant, and Conexion_Empresa is where it is resolved for the other functions
 * here. A connection is handed back even when it did not open, so callers look at isOpen before
 * they use it. Creating a journal table also builds its indexes, which can be asked for again
 * later without harm.
 */
#include "shell/configuracion.h"

#include "platform/db/dialect.h"
#include "platform/db/identifiers.h"
#include "platform/os/programfolder.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <stdexcept>

namespace Configuracion {

db::Connection Conexion_Empresa(const Sesion &sesion)
{
    if (sesion.DB_FILE.size() > 4 && os::fileExists(sesion.DB_FILE)) {
        QString error;
        const auto link = db::readDataLink(sesion.DB_FILE, &error);
        if (!link)
            return db::Connection::fromDataLinkFile(sesion.DB_FILE);
        return db::Connection::kept(*link);
    }
    // Four characters are cut whatever they are, so "Datos1.udl" leads to "Datos1.mdb". An empty
    // DB_FILE would give just ".mdb".
    return db::Connection::kept(db::sqliteLink(sesion.DB_FILE.left(sesion.DB_FILE.size() - 4) + QStringLiteral(".mdb")));
}

db::Connection Conexion_Al_Cargar(const Sesion &sesion, const QString &tituloError)
{
    // Set before connecting, so that relative file names are resolved from the program folder.
    QDir::setCurrent(os::programFolder());
    db::Connection conexion = Conexion_Empresa(sesion);
    if (!conexion.isOpen())
        ui::msgBox(conexion.lastError(), ui::Buttons::Ok, ui::Icon::Critical, tituloError);
    return conexion;
}

bool Ejecutar_SQL(const Sesion &sesion, const QString &sql, const QVariantList &params, QString *error)
{
    // A name this short has nothing before its extension, so it stands for no open firm. Stopping
    // here keeps Conexion_Empresa from building a file name without a stem.
    if (sesion.DB_FILE.size() <= 4) {
        if (error)
            *error = QStringLiteral("No hay ninguna empresa abierta");
        return false;
    }
    db::Connection conexion = Conexion_Empresa(sesion);
    // The statement is not tried on a closed connection, and lastError then holds the reason for
    // not opening.
    const bool ok = conexion.isOpen() && conexion.exec(sql, params);
    if (!ok && error)
        *error = conexion.lastError();
    return ok;
}

std::optional<QString> Fecha_SQL(const QString &fecha)
{
    const auto date = text::parseDate(fecha);
    if (!date)
        return std::nullopt;
    return db::dateLiteral(db::Engine::SQLite, *date);
}

QString Valor_Linea_Config(const QString &linea)
{
    // Only the first "=" separates, so a value may contain others: "CLAVE=a=b" in quotes gives
    // a=b.
    const qsizetype igual = linea.indexOf(u'=');
    const QString resto = igual < 0 ? linea : linea.mid(igual + 1);
    // A quoted line with an empty value still has its closing quote here and gives an empty text;
    // the exception is for a line with nothing at all after the "=".
    if (resto.isEmpty())
        throw std::invalid_argument("linea de configuracion sin valor");
    return resto.left(resto.size() - 1);
}

void Imprimir_Texto(print::Surface &impresora, double x, double y, const QString &texto, int horizontal, int vertical)
{
    // The surface prints from the top left corner, so the point is moved back by the size of the
    // text: at x = 100 with a width of 40, code 0 prints from 60 and code 1 from 80.
    if (horizontal == 0)
        x -= impresora.textWidth(texto);
    else if (horizontal == 1)
        x -= impresora.textWidth(texto) / 2.0;
    if (vertical == 1)
        y -= impresora.textHeight(texto) / 2.0;
    else if (vertical == 4)
        y -= impresora.textHeight(texto);
    impresora.moveTo(x, y);
    impresora.printText(texto);
}

void Crear_Tabla_Ejercicio(db::Connection &conexion, const QString &tabla)
{
    // A table name cannot be bound as a parameter and is joined into the statement, so this check
    // is what keeps other text out of it.
    if (!db::isYearTableName(tabla))
        throw std::runtime_error(QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla).toStdString());
    if (!conexion.isOpen())
        throw std::runtime_error(conexion.lastError().toStdString());
    const QString ddl = QStringLiteral("CREATE TABLE ") + tabla +
                        QStringLiteral(" (ID int identity not null primary key,") +
                        QStringLiteral("Asiento int, L_Asiento int, Fecha date, Cuenta varchar(9), Descripcion varchar(50),") +
                        QStringLiteral(" Debe currency, Haber currency, S_Deudor currency, S_Acreedor currency)");
    // The indexes need the table, so they come second. If one fails, the exception comes after the
    // table was made, and a later call to Indexar_Tabla_Ejercicio can add what is lacking.
    if (!conexion.createTable(ddl) || !Indexar_Tabla_Ejercicio(conexion, tabla))
        throw std::runtime_error(conexion.lastError().toStdString());
}

bool Indexar_Tabla_Ejercicio(db::Connection &conexion, const QString &tabla)
{
    if (!db::isYearTableName(tabla))
        return false;
    // The account (sums per account; the ledger's lines come along it in
    // entry order, so its first page needs no sort of the whole account) and
    // the entry number (the journal's order, an entry's lines).
    static const struct {
        const char *nombre, *columnas;
    } indices[] = {{"CUENTA_ASIENTO", "Cuenta, Asiento"}, {"ASIENTO", "Asiento"}};
    // The table's indexes read at once: every window of the year asks.
    const QStringList existentes = conexion.indexesOf(tabla);
    for (const auto &ix : indices) {
        const QString indice = QStringLiteral("IX_%1_%2").arg(tabla, QString::fromLatin1(ix.nombre));
        // Names are compared in lower case, as in ix_t_2031_asiento. An index already listed is
        // skipped, which makes repeated calls cheap.
        if (!existentes.contains(indice.toLower()) &&
            !conexion.createTable(
                QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(indice, tabla, QString::fromLatin1(ix.columnas))))
            return false;
    }
    // Years indexed before kept the account alone; the pair above serves
    // everything it did.
    const QString anterior = QStringLiteral("IX_%1_CUENTA").arg(tabla);
    // Dropped only after the loop has made sure of the pair, so the account is not left without an
    // index if building fails.
    if (existentes.contains(anterior.toLower()) && !conexion.createTable(QStringLiteral("DROP INDEX %1").arg(anterior)))
        return false;
    return true;
}

void Crear_Tabla_Ejercicio(const Sesion &sesion, const QString &tabla)
{
    db::Connection conexion = Conexion_Empresa(sesion);
    Crear_Tabla_Ejercicio(conexion, tabla);
}

QString Letra_NIF(int resto)
{
    // The order of the letters is the rule itself: 12345678 leaves 14 when divided by 23, and
    // position 14, counted from 0, is Z.
    static const QString letras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    if (resto < 0 || resto >= letras.size())
        return QString();
    return letras.at(resto);
}

}  // namespace Configuracion
