#pragma once
// "Listados": the viewer of a prepared listing. The preparation window fills
// it (columns, statements, title, condition, totals) and shows it; the
// viewer shows the rows in its grid, read as the user scrolls, the grand
// totals and the VAT breakdown, the printed width with the orientation it
// allows, and prints or exports the listing. One instance per session.

#include "listings/columnas.h"
#include "listings/impresionlistado.h"
#include "listings/modelolistado.h"
#include "printing/frmconfigimpresionlistados.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <array>
#include <optional>

class FrmPadre;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

class FrmListados : public QWidget, public ImpresionConCopias {
    Q_OBJECT
public:
    explicit FrmListados(FrmPadre &padre);
    ~FrmListados() override;

    // The viewer of the session: the open one, or a new one, not yet shown.
    static FrmListados &Instancia(FrmPadre &padre);
    // Shows it as a child window of the main window (brought forward when shown).
    void Mostrar();

    QString Title;
    QString Condition;
    bool TicketDetallado = false;

    // The listing's rows, its one-row grand totals and its VAT rows.
    Listados::ModeloListado *ADO_Listado = nullptr;
    Listados::ModeloListado *ADO_Totales = nullptr;

    QTableView *DTA_Listado = nullptr;
    QGroupBox *FraTotales = nullptr;
    std::array<QLabel *, Listados::MaxCantidades> Label2{};
    std::array<QLineEdit *, Listados::MaxCantidades> TxtTotal{};
    QTableView *DTA_Totales = nullptr;
    QLabel *LbLTitulo = nullptr;
    QLabel *LblCondicion = nullptr;
    QLabel *LblMaxOrientacion = nullptr;
    QLabel *LblOrientacion = nullptr;
    std::array<QLabel *, 2> Label1{};  // "A4 Horizontal", "A4 Vertical"
    QFrame *Shape2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QToolButton *CmdImprimir = nullptr;
    QToolButton *CmdExportarExcel = nullptr;
    QToolButton *CmdCerrar = nullptr;

    // The grid columns of a prepared listing (the shown ones, in order).
    void Preparar_Grid(const Listados::Preparacion &preparacion, const QStringList &formatosImprimir,
                       const QStringList &formatosExcel);
    // The statements: the rows, the grand totals, the VAT rows. An empty
    // statement leaves its part empty. False (with `error`) when the data
    // base refuses one: the whole listing is then emptied (Vaciar_Listado).
    bool Fijar_Listado(const Listados::Sentencia &sentencia, QString *error = nullptr);
    bool Fijar_Totales(const Listados::Sentencia &sentencia, QString *error = nullptr);
    bool Fijar_Desglose(const Listados::Sentencia &sentencia, QString *error = nullptr);
    // No listing: the grid, the totals and the VAT table emptied, and
    // nothing to print or export until the next listing (a listing that
    // failed leaves nothing of the one before it).
    void Vaciar_Listado();
    // Whether a listing is held to print or export.
    bool Hay_Listado() const { return ADO_Listado->resultado() != nullptr; }
    // Empties the listing when its rows went with a connection the server
    // dropped.
    void Vaciar_Si_Perdido();
    // Captions, binds and formats the totals boxes.
    void Preparar_Totales(const std::array<Listados::CajaTotal, Listados::MaxCantidades> &cajas);

    // The width of grid column `columna` in twips, and a new width for it
    // (as a user's dragging does).
    int Ancho_Columna(int columna) const;
    void Fijar_Ancho_Columna(int columna, int twips);
    // The printed width and the orientation label, from the columns' widths.
    void DTA_Listado_ColResize(int ColIndex, int &Cancel);
    int Anchura() const { return anchura_; }
    // The resize layout.
    void Actualizar_Tamanos();
    void Check1_Click();

    // The statement of the rows, and the grand totals as read.
    const Listados::Sentencia &sentenciaListado() const { return sentencia_; }
    const Listados::Sentencia &sentenciaDesglose() const { return desglose_; }
    const QStringList &DFormatoImprimir() const { return formatosImprimir_; }
    const QStringList &DFormatoExcel() const { return formatosExcel_; }

    // What the printout and the export read of the viewer: its columns with
    // their present widths, statements, totals and VAT table as shown.
    Listados::DatosListado Datos_Listado() const;
    // Asks for a file and exports the listing into it; true when written.
    bool CmdExportarExcel_Click();
    // Prints CopiasAImprimir copies on the current printer.
    void Imprimelo_Ya() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Ctrl+End in the grid computes the listing to its end first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int px(int twips) const;
    int twips(int px) const;
    bool abrirConexion(QString *error);
    bool abrirEn(Listados::ModeloListado *modelo, const Listados::Sentencia &sentencia, QString *error);
    // Fits the grid's columns to the rows read, at least their widths of the
    // listing where the grid has room; the printed widths stay those widths.
    void ajustarColumnas();

    FrmPadre &padre_;
    std::optional<db::Connection> conexion_;
    // The lines of one ticket while printing.
    std::optional<db::Connection> ADO_Detalle;
    Listados::Sentencia sentencia_;
    Listados::Sentencia desglose_;
    QStringList camposTotales_;
    QVariantList filaTotales_;
    QList<int> anchos_;  // twips of the shown columns
    QStringList formatosImprimir_;
    QStringList formatosExcel_;
    int anchura_ = 0;
    bool fijandoAnchos_ = false;
    QWidget *botones_ = nullptr;
    QWidget *pie_ = nullptr;
};
