#pragma once
// The base of the document lists (sales documents of one kind, purchase
// invoices): the documents dated in the working year with their party and
// totals, a column of nine picture buttons at the left edge with a band
// behind it, a title above the grid, the searches by date text and by the
// party's name, and the return to a row once the document editor closes.
// Each list gives its query, its grid's columns and what its buttons do.

#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class FrmPadre;
namespace Documentos {
struct TipoDocumento;
}
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QToolButton;

class ListadoDocumentos : public ui::ListWindow {
    Q_OBJECT
public:
    struct Boton {
        const char *icono;
        const char *ayuda;  // the tooltip (UTF-8)
    };
    // A column of the grid: its place in the query, caption (UTF-8), design
    // width in twips, and whether it is there but not shown. Places that no
    // column names are hidden.
    struct Columna {
        int lugar;
        const char *caption;
        int ancho;
        bool oculta = false;
    };

    // The editor's caption before the number.
    QString Nombre_Cap;
    // The position (1-based) of the row to return to once the editor
    // closes; 0 for none.
    int Ultima_Seleccion = 0;

    virtual void CmdPrincipal_Click(int Index) = 0;
    // The working year's list, its last row current (no row to return to
    // when it is empty).
    void Actualizar_Datos();
    // Makes the row at `posicion` (1-based) current; the last row when the
    // list is shorter.
    void Ir_A_Posicion(int posicion);
    // The number of the current document; nullopt without one.
    std::optional<qint64> Numero_Actual() const;

    QList<QToolButton *> CmdPrincipal;
    QTableView *DTA_Listado = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QTimer *TimerRefresh = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Shape1 = nullptr;

protected:
    // `botones` by index, `orden` their indexes top to bottom; `columnas` in
    // the grid's order; `formato` the view of the list that the grid shows.
    ListadoDocumentos(FrmPadre &padre, const QString &nombre, const std::array<Boton, 9> &botones,
                      const std::array<int, 9> &orden, QList<Columna> columnas, ui::ListFormat *formato);

    // The list's columns and tables, ordered by the document number, without
    // a condition; nullopt when the list has no valid kind.
    virtual std::optional<ui::ListQuery> consulta() const = 0;
    // The kind listed; null when the list has no valid kind.
    virtual const Documentos::TipoDocumento *tipo() const = 0;

    void Form_Load() override;
    void mostrarFila() override;
    void resizeEvent(QResizeEvent *event) override;

    // Lists the documents that `where` picks from the last (only the last
    // rows are read), the last current; false when there are none.
    bool listarDocumentos(const QString &where, const QVariantList &params);
    // Asks for a date text and lists the documents of any year whose date
    // contains it; when none, the working year and a message.
    void Buscar_por_Fecha();
    // Asks for a name ("Busqueda por Cliente"); empty when cancelled.
    QString pedirNombre();
    // Lists the documents of any year whose party's name contains `texto`;
    // when none, the working year and a message.
    void buscarPorNombre(const QString &texto);
    // After the editor closed: the whole working year (button 4) and the row
    // it was at.
    void TimerRefresh_Timer();
    int twips(int valor) const;

    FrmPadre &padre_;

private:
    void listarBusqueda(const QString &where, const QVariantList &params, const QString &noEncontrado);

    std::array<int, 9> orden_;
    QList<Columna> columnas_;
};
