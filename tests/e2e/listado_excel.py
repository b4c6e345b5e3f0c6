#!/usr/bin/python3
"""A listing exported through the file dialog, in Spanish: the complete
customer listing with name and NIF, shown, then "Exportar a hoja de calculo",
the file named in the dialog and saved with its "Guardar" button; the
workbook read back."""

import os

import escritorio
from escritorio import Fallo


def prueba(e):
    e.abrir_empresa()
    e.menu("Listados", "Listado de Clientes", "Completo")
    preparacion = e.ventana("Preparacion de Listados")
    for campo in ("Apellidos y Nombre", "DNI/CIF"):
        casilla = e.control(preparacion, campo, "CHECK_BOX")
        e.clic(casilla, preparacion)
        e.esperar(lambda: casilla.getState().contains(escritorio.pyatspi.STATE_CHECKED), "%r ticked" % campo)
    e.clic(e.control(preparacion, "Listar", "PUSH_BUTTON"), preparacion)
    visor = e.ventana("Listados")
    e.celda(e.control(visor, "Listado", "TABLE"), "LUIS GARCIA PEREZ")

    e.clic(e.control(visor, "Exportar a hoja de calculo"), visor)
    dialogo = e.ventana("Exportar listado", minimo=(400, 250))
    # Fault guarded: Qt's own dialogs spoke English ("File name", "Save",
    # "Cancel").
    guardar = e.control(dialogo, "Guardar", "PUSH_BUTTON")
    e.control(dialogo, "Cancelar", "PUSH_BUTTON")
    nombre = e.esperar(lambda: [o for o in e.recorrer(dialogo, lambda o: o.getRole() == escritorio.pyatspi.ROLE_TEXT)
                                if o.getState().contains(escritorio.pyatspi.STATE_EDITABLE)][0],
                       "the file name box of the dialog")
    e.en_frente(dialogo, nombre, "the export dialog")
    fichero = os.path.join(e.carpeta, "clientes.xlsx")
    e.escribir(fichero)
    e.clic(guardar, dialogo)
    e.sin_ventana("Exportar listado")
    e.esperar(lambda: os.path.exists(fichero) and os.path.getsize(fichero) > 0, "the workbook written")

    import openpyxl
    hoja = e.esperar(lambda: openpyxl.load_workbook(fichero).active, "the workbook readable")
    filas = [tuple(c for c in fila) for fila in hoja.iter_rows(values_only=True)]
    if not any("LUIS GARCIA PEREZ" in fila and "12345678Z" in fila for fila in filas):
        raise Fallo("the workbook's rows %s lack the customer" % filas)


escritorio.correr(prueba)
