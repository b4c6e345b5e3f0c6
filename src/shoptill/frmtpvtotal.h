#pragma once
// The cash drawer window "Total Ventas": opens a cash period with the change
// typed on its keypad, consults the open period, closes it (recording it in
// the history, offering the closing printout and opening the next period at
// once), computes any typed range of ticket numbers and recalls earlier
// closings. The rules and the writes are Caja's; this window gathers the
// boxes, asks and shows.

#include "platform/db/connection.h"
#include "platform/db/pagecache.h"
#include "shoptill/caja.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QWidget>
#include <optional>
#include <vector>

class FrmPadre;
class QFrame;
class QLineEdit;
class QSqlQueryModel;
class QTableView;
class QToolButton;

// The per-article list of the window's last computation in its grid,
// read a page at a time from where the computation left it
// (Caja::Articulos): "CODIGO", "ARTICULO", "UNID." and "TOTAL".
class ListaArticulosCaja : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListaArticulosCaja(QObject *parent = nullptr);
    // The `filas` rows the last computation on `conexion` left.
    void mostrar(db::Connection &conexion, qint64 filas);
    // No rows.
    void vaciar();
    // Every row, for the printout; nullopt with `error` when they cannot be read.
    std::optional<std::vector<Caja::Articulo>> todas(QString *error) const;
    // The grid's captions, one for each column.
    static const QStringList &titulos();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The row, its page read when it is not the one held; null when unreadable.
    const Caja::Articulo *fila(int row) const;

    db::Connection *conexion_ = nullptr;
    mutable db::PageCache<Caja::Articulo> paginas_;
};

class FrmTPVTotal : public QWidget {
    Q_OBJECT
public:
    explicit FrmTPVTotal(FrmPadre &padre);
    ~FrmTPVTotal() override;

    // The window of `padre` shown and brought forward; made and loaded when
    // not open.
    static FrmTPVTotal *Mostrar(FrmPadre &padre);

    void CmdAbrirCaja_Click();
    void CmdConsultarCaja_Click();
    void CmdCerrarCaja_Click();
    void CmdAceptar_Click();
    void CmdImprimir_Click();
    void CmdVerTeclado_Click();
    void CmdHistorial_Click();
    void CmdCerrar_Click();
    void CmdTecladoMesa_Click(int Index);
    void CmdAceptarHistorial_Click();
    void CmdCerrarHistorial_Click();

    // The closing date the printout prints.
    QDate Fecha_Cierre;

    QTableView *DataGrid1 = nullptr;
    ListaArticulosCaja *ADO_Consulta = nullptr;
    QLineEdit *TxtTicketIni = nullptr;
    QLineEdit *TxtTicketFin = nullptr;
    QLineEdit *TxtTotal = nullptr;
    QLineEdit *TxtTotalTarjeta = nullptr;
    QLineEdit *TxtTotalVentas = nullptr;
    QLineEdit *TxtCantidadCambio = nullptr;
    QLineEdit *TxtTotalCajon = nullptr;
    QLineEdit *TxtMesa = nullptr;
    QList<QToolButton *> CmdTecladoMesa;
    QToolButton *CmdAbrirCaja = nullptr;
    QToolButton *CmdConsultarCaja = nullptr;
    QToolButton *CmdCerrarCaja = nullptr;
    QToolButton *CmdAceptar = nullptr;
    QToolButton *CmdImprimir = nullptr;
    QToolButton *CmdVerTeclado = nullptr;
    QToolButton *CmdHistorial = nullptr;
    QToolButton *CmdCerrar = nullptr;
    QFrame *FraHistorial = nullptr;
    QTableView *DataGrid2 = nullptr;
    QSqlQueryModel *ADO_HISTORIAL = nullptr;
    QToolButton *CmdAceptarHistorial = nullptr;
    QToolButton *CmdCerrarHistorial = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void construir();
    QToolButton *boton(const QString &nombre, const QString &icono, const QString &cara, const QString &ayuda);
    void Form_Load();
    void Mostrar_Estado_Caja();
    // Computes the range of the two boxes; false when it was not computed.
    bool Calcular_Caja();
    // Shows the figures of a computation: the list, the sales, Fecha_Cierre today.
    void mostrarCalculo(const Caja::Calculo &r);
    // The range boxes checked and computed, then Fecha_Cierre today.
    bool aceptar();
    void Cargar_Historial();
    void TxtTotal_Change();
    void Imprimir_Cierre_Caja();
    void Imprimir_Cierre_Caja_Mini();
    void imprimir(bool mini);
    // The open drawer as read; nullopt (told) when the data base failed.
    std::optional<Caja::Lectura<Caja::Apertura>> leerCaja();
    // The highest ticket number; nullopt when there is none (or, told, on failure).
    std::optional<qint32> ultimoTicket();
    // The keypad's change ("0,00" written in when empty); nullopt, told, when
    // it is not an amount.
    std::optional<db::Money> cambioTeclado();
    // With no open drawer: the question, the typed first ticket into
    // TxtTicketIni and the highest ticket into TxtTicketFin; false when the
    // user stops or there is no ticket.
    bool inicioSinCaja();
    void fallo(const QString &error);
    void imprimirCierre(bool mini);
    int twips(int t) const;

    FrmPadre &padre_;
    std::optional<db::Connection> conexion_;
    // The VAT breakdown of the last computation, as the printout takes it.
    std::vector<Caja::Tasa> tasas_;
};
