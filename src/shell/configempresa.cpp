/*
 * Turns the positional lines of a firm's configuration file into session members or into an array
 * of texts, and writes that array back. Cargar_Valores feeds each line through Valor_Linea_Config
 * into asignar, which converts it by its line number and stops the load when it cannot. Leer,
 * Normalizar and Grabar work on texts alone, so a window can show, complete and save them without
 * touching the session. The password is opened on the way in and sealed on the way out.
 */
#include "shell/configempresa.h"
#include "platform/os/reloj.h"

#include "platform/os/processes.h"
#include "platform/os/programfolder.h"
#include "platform/os/secrets.h"
#include "platform/text/linefiles.h"
#include "platform/text/numbers.h"
#include "platform/text/rounding.h"
#include "shell/configuracion.h"

#include <QDate>
#include <stdexcept>

namespace ConfigEmpresa {

namespace {

// Both constants are positions in the file, counted from 0, and must agree with the cases of
// asignar and the order of Claves.
constexpr int LineaPassword = 25;
constexpr int LineaColor = 12;

// A whole number of a number line, as the 16-bit member takes it.
std::optional<qint16> entero(const QString &valor)
{
    const auto numero = text::parseNumber(valor);
    if (!numero)
        return std::nullopt;
    // Rounding comes before the range check, so 32767.4 is taken as 32767 while 32768 is refused
    // instead of wrapping round to a negative number.
    const qint64 redondeado = text::roundHalfEven(*numero);
    if (redondeado < -32768 || redondeado > 32767)
        return std::nullopt;
    return qint16(redondeado);
}

// Takes the two words in any case, or a number where everything but zero is true: "true" and "-1"
// give true, "0" gives false. Text that is neither gives nullopt, which asignar turns into a
// refused line.
std::optional<bool> verdad(const QString &valor)
{
    const QString v = valor.trimmed();
    if (v.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = text::parseNumber(v))
        return *n != 0.0;
    return std::nullopt;
}

// The backup password of line 25: a sealed value opened, a clear one (an older
// file) as it stands; nullopt for a sealed value that cannot be opened here.
std::optional<QString> password(const QString &valor)
{
    if (!os::isSealedSecret(valor))
        return valor;
    return os::unprotectSecret(valor);
}

// Stores the value of line n into its member; false when it cannot be converted.
bool asignar(Sesion &s, int n, const QString &v)
{
    // Writes the member only after the conversion has succeeded, so a refused number leaves the
    // earlier value in place.
    auto numero = [&](qint16 &miembro) {
        const auto e = entero(v);
        if (!e)
            return false;
        miembro = *e;
        return true;
    };
    // The line number alone decides the member; the key text in the file is not compared. A line
    // added or removed in the middle would shift all the values after it.
    switch (n) {
    case 0: s.Logo = v; return true;
    case 1: return numero(s.AnchoLogo);
    case 2: return numero(s.AltoLogo);
    case 3: s.formato = v; return true;
    case 4: return numero(s.AnchoFormato);
    case 5: return numero(s.AltoFormato);
    case 6: s.Pie_Pagina1 = v; return true;
    case 7: s.Pie_Pagina2 = v; return true;
    case 8: s.Pie_PaginaP1 = v; return true;
    case 9: s.Pie_PaginaP2 = v; return true;
    case 10: s.Pie_PaginaT1 = v; return true;
    case 11: s.Pie_PaginaT2 = v; return true;
    case 12: {
        const auto b = verdad(v);
        if (!b)
            return false;
        s.Imp_Color = *b;
        return true;
    }
    case 13: s.Empresa = v; return true;
    case 14: s.Actividad = v; return true;
    case 15: s.CIF = v; return true;
    case 16: s.Direccion = v; return true;
    case 17: s.Poblacion = v; return true;
    case 18: s.Telefono = v; return true;
    case 19: s.ControlGarantia = v; return true;
    case 20: s.ImprimirCodigoBarras = v; return true;
    case 21: s.LeyPD = v; return true;
    case 22: s.ImpresoraDefault = v; return true;
    case 23: s.ImpresoraTickets = v; return true;
    case 24: s.FTP_USER = v; return true;
    case 25: {
        const auto clave = password(v);
        s.FTP_PASSWORD = clave.value_or(QString());
        s.FTP_PASSWORD_SIN_ABRIR = !clave;
        return true;
    }
    case 26: return numero(s.IVA_DEFAULT);
    case 27: s.APERTURA_CAJON = v; return true;
    case 28: s.TPVTACTIL_INICIO = v; return true;
    case 29: return numero(s.NUMLINEAS_FINAL_TICKETS);
    case 30: s.USAR_IMPRESORA_TICKETS_EN_FACTURAS = v; return true;
    case 31: s.SECUENCIA_APERTURA_CAJON = v; return true;
    case 32: s.CONTROL_STOCK = v; return true;
    case 33:
        return v != QLatin1String("1") || os::runScriptDetached(QStringLiteral("parcheo.bat"));
    case 34: s.PRECIOIVA_INCLUIDO_EN_TICKETS = v; return true;
    case 35: s.IMPRESORA_PDF = v; return true;
    case 36: s.LOGOTICKETS = v; return true;
    case 37: return numero(s.ANCHOLOGOTICKETS);
    case 38: return numero(s.ALTOLOGOTICKETS);
    case 39: s.FUENTETICKETS = v; return true;
    case 40: return numero(s.TAMANOFUENTETICKETS);
    case 41: s.AUTOMATIZARTICKETS = v; return true;
    case 42: s.INDICARUNIDADESTPVBAR = v; return true;
    case 43: s.LOGOFINALTICKETS = v; return true;
    case 44: return numero(s.ANCHOLOGOFINALTICKETS);
    case 45: return numero(s.ALTOLOGOFINALTICKETS);
    case 46: s.USAR_IMPRESORA_TICKETS_EN_RECIBOS = v; return true;
    case 47: s.Imprimir_Ticket_Mini = v; return true;
    default: return true;  // lines past the known ones have no effect
    }
}

}  // namespace

// The position of each key is its line number in the file, the same number asignar switches on. A
// new key needs its place here, a case there and a larger NumLineas.
const std::array<QString, NumLineas> &Claves()
{
    static const std::array<QString, NumLineas> claves = {
        QStringLiteral("LOGOTIPO="),
        QStringLiteral("ANCHO_LOGO="),
        QStringLiteral("ALTO_LOGO="),
        QStringLiteral("FORMATO="),
        QStringLiteral("ANCHO_FOR="),
        QStringLiteral("ALTO_FOR="),
        QStringLiteral("PIE_PAGINAF1="),
        QStringLiteral("PIE_PAGINAF2="),
        QStringLiteral("PIE_PAGINAP1="),
        QStringLiteral("PIE_PAGINAP2="),
        QStringLiteral("PIE_PAGINAT1="),
        QStringLiteral("PIE_PAGINAT2="),
        QStringLiteral("IMP_COLOR="),
        QStringLiteral("NOM_EMP="),
        QStringLiteral("ACT_EMP="),
        QStringLiteral("CIF_EMP="),
        QStringLiteral("DIR_EMP="),
        QStringLiteral("POB_EMP="),
        QStringLiteral("TEL_EMP="),
        QStringLiteral("CONTROL_GARANTIA="),
        QStringLiteral("IMP_CODBARRAS="),
        QStringLiteral("LEYPD="),
        QStringLiteral("PRINTERDEFAULT="),
        QStringLiteral("PRINTERDEFAULTTICKETS="),
        QStringLiteral("FTP_USER="),
        QStringLiteral("FTP_PASSWORD="),
        QStringLiteral("IVA_DEFAULT="),
        QStringLiteral("CODIGO_CAJON="),
        QStringLiteral("TPVTACTIL_INICIO="),
        QStringLiteral("LINEAS_AL_FINAL_TICKETS="),
        QStringLiteral("USAR_IMPRESORA_TICKETS_FACTURAS="),
        QStringLiteral("SECUENCIA APERTURA CAJON="),
        QStringLiteral("CONTROL_STOCK= "),
        QStringLiteral("PARCHEAR_PUERTO="),
        QStringLiteral("PRECIOS_IVAINCLUIDO_EN_TICKETS="),
        QStringLiteral("IMPRESORA_PDF="),
        QStringLiteral("LOGO_EN_TICKETS="),
        QStringLiteral("ANCHO_LOGO_EN_TICKETS="),
        QStringLiteral("ALTO_LOGO_EN_TICKETS="),
        QStringLiteral("FUENTE_USADA_TICKETS="),
        QStringLiteral("TAMANO_FUENTE_TICKETS="),
        QStringLiteral("AUTOMATIZAR_TICKETS="),
        QStringLiteral("INDICAR_UNIDADES_TPVBAR="),
        QStringLiteral("LOGOFINAL_EN_TICKETS="),
        QStringLiteral("ANCHO_LOGOFINAL_EN_TICKETS="),
        QStringLiteral("ALTO_LOGOFINAL_EN_TICKETS="),
        QStringLiteral("RECIBOS_EN_IMPRESORA_TICKETS="),
        QStringLiteral("IMPRIMIR_TICKETS_MINI="),
    };
    return claves;
}

void Cargar_Valores(Sesion &sesion)
{
    // With no file named, or one that cannot be read, the members stay as they were and only the
    // year below is set.
    const auto lineas = sesion.CFG_FILE.isEmpty() ? std::nullopt : text::readLines(os::pathOf(sesion.CFG_FILE));
    if (lineas) {
        try {
            for (int n = 0; n < lineas->size() && n < NumLineas; ++n) {
                // Stops at the first refused line. A file with fewer lines than NumLineas simply
                // ends the loop sooner.
                if (!asignar(sesion, n, Configuracion::Valor_Linea_Config(lineas->at(n))))
                    break;
            }
        } catch (const std::invalid_argument &) {
            // an empty line ends the load, as any other failure
        }
    }
    // Stands outside the load, so it runs even after a missing or half-read file. In 2031 it gives
    // "T_2031", the form of name that Crear_Tabla_Ejercicio accepts.
    sesion.AnoActual = QStringLiteral("T_") + QString::number(os::hoy().year());
}

std::optional<Valores> Leer(const QString &fichero)
{
    const auto lineas = text::readLines(os::pathOf(fichero));
    if (!lineas)
        return std::nullopt;
    Valores valores;
    // Unlike Cargar_Valores, the exception is caught line by line: a line without a value becomes
    // an empty text and the following ones are still read. Positions past the end of a short file
    // stay empty too.
    for (int n = 0; n < lineas->size() && n < NumLineas; ++n) {
        try {
            valores[n] = Configuracion::Valor_Linea_Config(lineas->at(n));
        } catch (const std::invalid_argument &) {
            valores[n].clear();
        }
    }
    valores[LineaPassword] = password(valores[LineaPassword]).value_or(QString());
    return valores;
}

void Normalizar(Valores &valores)
{
    // These are lines that asignar converts to numbers. A text it could not convert would end
    // Cargar_Valores there and leave the later lines unloaded.
    for (int n : {1, 2, 4, 5, 29, 37, 38, 44, 45}) {
        if (valores[n].isEmpty())
            valores[n] = QStringLiteral("0");
    }
    if (valores[26].isEmpty())
        valores[26] = QStringLiteral("21");
}

bool Grabar(const QString &fichero, const Valores &valores, QString *error)
{
    QStringList lineas;
    for (int n = 0; n < NumLineas; ++n) {
        QString valor = valores[n];
        // The value in the array is ignored for this line.
        if (n == LineaColor) {
            valor = QStringLiteral("TRUE");
        } else if (n == LineaPassword) {
            // Sealing happens while the lines are still being gathered, so a missing key returns
            // before the file is written and the existing one keeps its contents.
            const auto protegido = os::protectSecret(valor);
            if (!protegido) {
                if (error)
                    *error = QStringLiteral("No se puede proteger la contraseña: falta la clave de %1").arg(os::secretKeyFile());
                return false;
            }
            valor = *protegido;
        }
        // The closing quote added here is the character Valor_Linea_Config takes off again: key
        // "NOM_EMP=" with value Sol is stored as "NOM_EMP=Sol", quotes included, and read back as
        // Sol.
        lineas << text::quoted(Claves()[n] + valor);
    }
    return text::writeLines(os::pathOf(fichero), lineas, error);
}

}  // namespace ConfigEmpresa
