#pragma once
// The session state: what every window reads about the open firm, its
// configuration and the working mode. One object, owned by the main window.

#include <QString>
#include <QtGlobal>

struct Sesion {
    bool MULTIUSER = false;
    QString VersionPrograma;
    QString Logo;
    QString AnoActual;
    QString formato;
    qint16 AnchoLogo = 0;
    qint16 AltoLogo = 0;
    qint16 AnchoFormato = 0;
    qint16 AltoFormato = 0;
    QString Pie_Pagina1;
    QString Pie_Pagina2;
    QString Pie_PaginaP1;
    QString Pie_PaginaP2;
    QString Pie_PaginaT1;
    QString Pie_PaginaT2;
    QString LeyPD;
    QString ImpresoraDefault;
    QString ImpresoraTickets;
    QString ControlGarantia;
    QString ImprimirCodigoBarras;
    qint16 IVA_DEFAULT = 0;
    QString FTP_USER;
    QString FTP_PASSWORD;
    // The configuration holds a sealed backup password that could not be
    // opened here (key file missing or unreadable): FTP_PASSWORD is then empty.
    bool FTP_PASSWORD_SIN_ABRIR = false;
    QString APERTURA_CAJON;
    QString TPVTACTIL_INICIO;
    qint16 NUMLINEAS_FINAL_TICKETS = 0;
    QString USAR_IMPRESORA_TICKETS_EN_FACTURAS;
    QString SECUENCIA_APERTURA_CAJON;
    QString CONTROL_STOCK;
    QString PRECIOIVA_INCLUIDO_EN_TICKETS;
    QString IMPRESORA_PDF;
    QString LOGOTICKETS;
    qint16 ANCHOLOGOTICKETS = 0;
    qint16 ALTOLOGOTICKETS = 0;
    QString FUENTETICKETS;
    qint16 TAMANOFUENTETICKETS = 0;
    QString AUTOMATIZARTICKETS;
    QString INDICARUNIDADESTPVBAR;
    QString LOGOFINALTICKETS;
    qint16 ANCHOLOGOFINALTICKETS = 0;
    qint16 ALTOLOGOFINALTICKETS = 0;
    QString USAR_IMPRESORA_TICKETS_EN_RECIBOS;
    QString Imprimir_Ticket_Mini;
    bool Imp_Color = false;
    QString Empresa;
    QString Actividad;
    QString CIF;
    QString Direccion;
    QString Poblacion;
    QString Telefono;
    qint16 Decimales = 0;
    QString DB_FILE;
    QString CFG_FILE;
    QString T_Principal;
    QString T_Articulos;
    QString Ruta_Programa;

    // A firm is open while CFG_FILE is not empty.
    bool firmaAbierta() const { return !CFG_FILE.isEmpty(); }
};
