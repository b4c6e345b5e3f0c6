#!/usr/bin/python3
"""Two journal lines by keyboard: D 1.000 on one account, then a second line
whose Debe gets 0 and Enter, where Haber proposes the pending 1.000,00; both
saved with Enter on the Save button; the entry stored balanced.

The accounting menu is hidden in the main window, so the journal is opened
through the accessibility bus; the lines are entered with real keys."""

import escritorio
from escritorio import Fallo

GRABAR = "Grabar datos, cuando estamos introduciendo un cliente"


def linea(e, diario, cuenta, descripcion, debe):
    """Starts a line with the new-line button and types it, Enter after each box, up to Haber."""
    e.clic(e.control(diario, "Agregar un nuevo cliente"), diario)
    caja = e.control(diario, "Cuenta", "TEXT")
    e.esperar_foco(caja, "the account box of a new line")
    # Fault guarded: the account box opened holding "000000000" at its limit,
    # so the digits typed went nowhere.
    e.escribir(cuenta)
    e.esperar_texto(caja, cuenta)
    e.teclas("Return")
    caja = e.control(diario, "Descripcion", "TEXT")
    e.esperar_foco(caja, "Enter from the account to the description")
    e.escribir(descripcion)
    e.teclas("Return")
    caja = e.control(diario, "Debe", "TEXT")
    e.esperar_foco(caja, "Enter from the description to Debe")
    e.escribir(debe)
    e.teclas("Return")
    haber = e.control(diario, "Haber", "TEXT")
    e.esperar_foco(haber, "Enter from Debe to Haber")
    return haber


def grabar(e, diario):
    e.teclas("Return")
    e.esperar_foco(e.control(diario, GRABAR), "Enter from Haber to the Save button")
    e.teclas("Return")


def prueba(e):
    e.abrir_empresa()
    e.orden_oculta("Libro Diario")
    diario = e.ventana("Libro Diario")
    tabla = e.filas("SELECT 'T_' || strftime('%Y', 'now', 'localtime')")[0][0]

    haber = linea(e, diario, "570000000", "Cobro", "1000")
    e.esperar_texto(haber, "", "Haber of the first line left empty")
    grabar(e, diario)
    e.esperar(lambda: e.filas("SELECT count(*) FROM %s" % tabla)[0][0] == 1, "the first line stored")

    # Fault guarded: Enter from Debe to Haber proposed nothing, and the line
    # was stored as 0 / 0.
    haber = linea(e, diario, "430000001", "Cobro", "0")
    e.esperar_texto(haber, "1.000,00", "Haber proposing the pending 1.000,00")
    grabar(e, diario)
    e.esperar(lambda: e.filas("SELECT count(*) FROM %s" % tabla)[0][0] == 2, "the second line stored")

    filas = e.filas("SELECT Asiento, Cuenta, Descripcion, Debe, Haber FROM %s ORDER BY ID" % tabla)
    if filas != [(1, "570000000", "Cobro", 1000, 0), (1, "430000001", "Cobro", 0, 1000)]:
        raise Fallo("stored journal lines %s" % filas)


escritorio.correr(prueba)
