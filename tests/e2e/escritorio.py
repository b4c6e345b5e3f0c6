"""The real program on a desktop of its own, as a person uses it.

A run starts a virtual X screen (Xvfb) with a window manager, a private D-Bus
session with the accessibility bus, and the program in a fresh program
folder. The run's steps press real keys and click with the real mouse through
the X server (xdotool) and read what is on screen over the accessibility bus
(AT-SPI): which window is showing, its size, which box has the focus, what a
box holds. What the program stored is read from the firm's data base.

Every step waits for a condition with a deadline; a step that times out
fails the run with what it waited for, a screenshot and the program's output
in the run's folder.
"""

import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import traceback

ANCHO, ALTO = 1024, 768
ESPERA = float(os.environ.get("MOSTRADOR_E2E_ESPERA", "30"))

# The example firm's rows the runs work with, written before it is opened.
FIRMA = [
    "INSERT INTO T_CLIENTES (COD_CLI, NOMBRE, DNI, DOMICILIO, CP, POBLACION, RE) "
    "VALUES (7, 'LUIS GARCIA PEREZ', '12345678Z', 'C/ Sol 3', '28001', 'MADRID', 0)",
    "INSERT INTO T_PROVEEDORES (COD_PRO, NOMBRE, DNI, DOMICILIO, CP, POBLACION, RE) "
    "VALUES (4, 'SUMINISTROS NORTE SL', 'B12345674', 'Pol. Ind. Norte 2', '48001', 'BILBAO', 0)",
    "INSERT INTO T_ALMACEN (COD_ART, DES_ART, FAM_ART, PVD_ART, PVP1_ART, PVP2_ART, STK_ART, STKM_ART, IVA_ART) "
    "VALUES ('TORN8', 'TORNILLO DE 8 MM', '', 1, 3.63, 3.63, 100, 0, 21)",
]


class Fallo(Exception):
    """A step that did not see what it expected."""


def _libre(fd_lectura):
    """Reads the display number Xvfb writes to its -displayfd pipe."""
    datos = b""
    fin = time.monotonic() + 30
    while not datos.endswith(b"\n"):
        if time.monotonic() > fin:
            raise Fallo("Xvfb did not report its display")
        trozo = os.read(fd_lectura, 16)
        if not trozo:
            raise Fallo("Xvfb ended before it reported its display")
        datos += trozo
    return int(datos.strip())


class Escritorio:
    """Xvfb + window manager + D-Bus session + accessibility bus + the program."""

    def __init__(self, nombre):
        self.nombre = nombre
        self.programa = os.environ["MOSTRADOR_PROGRAMA"]
        self.extension = os.environ.get("MOSTRADOR_COLACION", "")
        self.salida = os.environ.get("MOSTRADOR_E2E_SALIDA") or os.path.join(os.getcwd(), "e2e-" + nombre)
        shutil.rmtree(self.salida, ignore_errors=True)
        os.makedirs(self.salida)
        self.raiz = tempfile.mkdtemp(prefix="mostrador-e2e-")
        self.carpeta = os.path.join(self.raiz, "programa")
        os.makedirs(self.carpeta)
        self.procesos = []
        self.registros = []
        self.app = None
        self.capturas = 0

    # -- the desktop -----------------------------------------------------

    def __enter__(self):
        try:
            self._arrancar()
        except BaseException:
            self._parar()
            raise
        return self

    def __exit__(self, tipo, valor, rastro):
        if tipo is not None and not issubclass(tipo, KeyboardInterrupt):
            try:
                self.captura("fallo")
            except Exception:
                pass
        self._parar()
        return False

    def _registro(self, nombre):
        """A log file of the run's folder for a process's output."""
        f = open(os.path.join(self.salida, nombre), "w")
        self.registros.append(f)
        return f

    def _lanzar(self, args, **kw):
        kw.setdefault("stdin", subprocess.DEVNULL)
        kw.setdefault("start_new_session", True)
        p = subprocess.Popen(args, env=self.env, **kw)
        self.procesos.append(p)
        return p

    def _arrancar(self):
        self.env = dict(os.environ)
        for variable in ("QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                         "SESSION_MANAGER", "XAUTHORITY"):
            self.env.pop(variable, None)
        self.env["HOME"] = self.raiz
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.raiz, "config")
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self.raiz, "runtime")
        self.env["XDG_DATA_HOME"] = os.path.join(self.raiz, "data")
        self.env["XDG_CACHE_HOME"] = os.path.join(self.raiz, "cache")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)

        # The screen, on the first free display number.
        lectura, escritura = os.pipe()
        self._lanzar(["Xvfb", "-displayfd", str(escritura), "-screen", "0", "%dx%dx24" % (ANCHO, ALTO),
                      "-nolisten", "tcp", "-noreset"], pass_fds=(escritura,),
                     stdout=subprocess.DEVNULL, stderr=self._registro("xvfb.log"))
        os.close(escritura)
        try:
            self.env["DISPLAY"] = ":%d" % _libre(lectura)
        finally:
            os.close(lectura)

        # A private session bus; the accessibility bus starts on it when asked.
        dbus = self._lanzar(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        direccion = dbus.stdout.readline().decode().strip()
        if not direccion:
            raise Fallo("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = direccion

        # Stacking and focus of top-level windows as a desktop does them.
        self._lanzar(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                     stderr=self._registro("openbox.log"))
        self.esperar(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                            capture_output=True, text=True).stdout.find("window id") >= 0,
                     "the window manager is running")

        # The accessibility client reads the buses named in this process.
        for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_RUNTIME_DIR"):
            os.environ[variable] = self.env[variable]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                        "variant:boolean:true"], env=self.env, capture_output=True, timeout=30)
        global pyatspi, Atspi
        import pyatspi  # noqa: E402  (needs the buses above)
        from gi.repository import Atspi  # noqa: E402

        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["QT_ACCESSIBILITY"] = "1"
        self.proceso = self._lanzar([self.programa], cwd=self.carpeta, stdout=self._registro("programa.log"),
                                    stderr=subprocess.STDOUT)

    def _parar(self):
        for p in reversed(self.procesos):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procesos):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()
        for f in self.registros:
            f.close()
        shutil.rmtree(self.raiz, ignore_errors=True)

    # -- waiting ---------------------------------------------------------

    def esperar(self, condicion, que, plazo=None):
        """Polls `condicion` until it returns something true; its value."""
        fin = time.monotonic() + (plazo or ESPERA)
        ultimo = None
        while True:
            try:
                valor = condicion()
                if valor:
                    return valor
            except Fallo as e:
                ultimo = e
            except Exception as e:  # an object gone while it was read
                ultimo = e
            if getattr(self, "proceso", None) is not None and self.proceso.poll() is not None:
                raise Fallo("the program ended (status %s) while waiting for: %s" % (self.proceso.returncode, que))
            if time.monotonic() > fin:
                raise Fallo("timed out waiting for: %s%s" % (que, " (%s)" % ultimo if ultimo else ""))
            time.sleep(0.1)

    def captura(self, nombre):
        self.capturas += 1
        fichero = os.path.join(self.salida, "%02d-%s.png" % (self.capturas, nombre))
        try:
            subprocess.run(["import", "-window", "root", fichero], env=self.env, capture_output=True, timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            return None
        return fichero

    # -- the accessibility tree -------------------------------------------

    def aplicacion(self):
        if self.app is not None:
            return self.app

        def buscar():
            escritorio = pyatspi.Registry.getDesktop(0)
            for i in range(escritorio.childCount):
                a = escritorio.getChildAtIndex(i)
                if a is not None and a.get_process_id() == self.proceso.pid:
                    return a
            return None

        self.app = self.esperar(buscar, "the program on the accessibility bus", plazo=max(ESPERA, 40))
        # Nothing kept from earlier answers: this client runs no event loop
        # that would keep such copies current.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.app.clear_cache()
        return self.app

    @staticmethod
    def visible(obj):
        # A child window that does not fit in the main window's area reads
        # as invisible to the toolkit: its frame is visible when its content
        # is. Whether it lies in front is checked apart, by what a click does.
        if obj.getState().contains(pyatspi.STATE_VISIBLE):
            return True
        if obj.getRole() != pyatspi.ROLE_FRAME:
            return False
        for i in range(obj.childCount):
            hijo = obj.getChildAtIndex(i)
            if hijo is not None and hijo.getState().contains(pyatspi.STATE_VISIBLE):
                return True
        return False

    @staticmethod
    def caja(obj):
        """The object's extents on the screen: (x, y, w, h)."""
        e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def recorrer(self, raiz, acepta, solo_visibles=True, menus=False, limite=5000):
        """The descendants of `raiz` that `acepta`, in tree order."""
        hallados = []
        pila = [raiz]
        vistos = 0
        while pila and vistos < limite:
            obj = pila.pop()
            vistos += 1
            try:
                rol = obj.getRole()
                if obj is not raiz and solo_visibles and not self.visible(obj):
                    continue
                if obj is not raiz and acepta(obj):
                    hallados.append(obj)
                if rol in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU) and not menus \
                        and obj is not raiz:
                    continue
                # Cells are looked for by celda(), in one table.
                if rol in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST) and obj is not raiz:
                    continue
                hijos = self.hijos(obj)
            except Exception:
                continue
            pila.extend(reversed(hijos))
        return hallados

    @staticmethod
    def hijos(obj):
        return [h for h in (obj.getChildAtIndex(i) for i in range(obj.childCount)) if h is not None]

    def ventanas(self):
        """The windows showing: the top-level ones and the child windows in the main window's area."""
        hallados = []
        for ventana in self.hijos(self.aplicacion()):
            if not self.visible(ventana):
                continue
            hallados.append(ventana)
            for area in self.hijos(ventana):
                if area.getRole() == pyatspi.ROLE_LAYERED_PANE:
                    hallados.extend(h for h in self.hijos(area)
                                    if h.getRole() == pyatspi.ROLE_FRAME and self.visible(h))
        return hallados

    def ventana(self, titulo, minimo=(200, 150)):
        """Waits for the window captioned `titulo` (or starting so) to show at a usable size, inside the screen."""

        def buscar():
            for v in self.ventanas():
                nombre = v.name or ""
                if nombre == titulo or nombre.startswith(titulo):
                    x, y, w, h = self.caja(v)
                    # What of it lies on the screen.
                    vw, vh = min(x + w, ANCHO) - max(x, 0), min(y + h, ALTO) - max(y, 0)
                    if vw < minimo[0] or vh < minimo[1]:
                        raise Fallo("window %r shows %dx%d of its %dx%d%+d%+d on the screen, too small to use" % (
                            nombre, max(vw, 0), max(vh, 0), w, h, x, y))
                    return v
            raise Fallo("no window %r among %s" % (titulo, [v.name for v in self.ventanas()]))

        return self.esperar(buscar, "window %r showing at a usable size" % titulo)

    def control(self, dentro, nombre=None, rol=None, empieza=False):
        """A showing descendant of `dentro` by accessible name and/or role (one of them, or a tuple)."""
        roles = rol if isinstance(rol, tuple) else ((rol,) if rol is not None else None)
        # Roles by their names ("TEXT", "PUSH_BUTTON") or as the bindings give them.
        if roles is not None:
            roles = tuple(getattr(pyatspi, "ROLE_" + r) if isinstance(r, str) else r for r in roles)

        def acepta(o):
            if roles is not None and o.getRole() not in roles:
                return False
            if nombre is None:
                return True
            n = o.name or ""
            return n.startswith(nombre) if empieza else n == nombre

        def buscar():
            hallados = self.recorrer(dentro, acepta)
            if not hallados:
                cerca = [o.name for o in self.recorrer(dentro, lambda o: roles is None or o.getRole() in roles)]
                raise Fallo("no control %r in %r; there are %s" % (nombre, dentro.name, cerca[:16]))
            return hallados[0]

        return self.esperar(buscar, "control %r in window %r" % (nombre, dentro.name))

    def enfocado(self, dentro=None):
        """The object holding the keyboard focus (within `dentro`), or None."""
        hallados = self.recorrer(dentro or self.aplicacion(),
                                 lambda o: o.getState().contains(pyatspi.STATE_FOCUSED)
                                 and o.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_INTERNAL_FRAME,
                                                         pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG))
        return hallados[-1] if hallados else None

    def esperar_foco(self, objeto, que):
        """Waits until `objeto` holds the keyboard focus."""
        def ver():
            if objeto.getState().contains(pyatspi.STATE_FOCUSED):
                return True
            f = self.enfocado()
            raise Fallo("the focus is on %s" % (self.describir(f) if f else "nothing"))
        return self.esperar(ver, que)

    @staticmethod
    def describir(obj):
        try:
            return "%s %r" % (obj.getRoleName(), obj.name)
        except Exception:
            return "?"

    @staticmethod
    def texto(obj):
        try:
            t = obj.queryText()
            return t.getText(0, -1)
        except NotImplementedError:
            return obj.name or ""

    # -- the real mouse and keyboard --------------------------------------

    def xdotool(self, *args):
        r = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True, text=True,
                           timeout=30)
        if r.returncode != 0:
            raise Fallo("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout

    def punto(self, obj, ventana=None):
        """The centre of `obj` on the screen, checked to lie inside its window and the screen."""
        x, y, w, h = self.caja(obj)
        if w < 4 or h < 4:
            raise Fallo("%s is %dx%d on the screen: nothing to click" % (self.describir(obj), w, h))
        cx, cy = x + w // 2, y + h // 2
        if not (0 <= cx < ANCHO and 0 <= cy < ALTO):
            raise Fallo("%s lies off the screen at %d,%d" % (self.describir(obj), cx, cy))
        if ventana is not None:
            vx, vy, vw, vh = self.caja(ventana)
            if not (vx <= cx < vx + vw and vy <= cy < vy + vh):
                raise Fallo("%s at %d,%d lies outside its window %r (%dx%d%+d%+d)" % (
                    self.describir(obj), cx, cy, ventana.name, vw, vh, vx, vy))
        return cx, cy

    def clic(self, obj, ventana=None, veces=1):
        """A real click at the centre of `obj`."""
        if not self.visible(obj):
            raise Fallo("%s is not showing" % self.describir(obj))
        if not obj.getState().contains(pyatspi.STATE_ENABLED) and obj.getRole() != pyatspi.ROLE_TABLE_CELL:
            raise Fallo("%s is disabled" % self.describir(obj))
        cx, cy = self.punto(obj, ventana)
        # The server takes the move before the click: both go in one request stream.
        self.xdotool("mousemove", cx, cy, "click", "--repeat", veces, "--delay", 80, 1)

    def teclas(self, *nombres):
        """Real key presses, one after another (X key names: Return, Tab, BackSpace...)."""
        for n in nombres:
            self.xdotool("key", "--clearmodifiers", n)
            time.sleep(0.05)

    def escribir(self, texto):
        self.xdotool("type", "--delay", 40, texto)

    # -- the firm's data base ---------------------------------------------

    def base(self, fichero):
        """A connection to a data base of the program folder, with the program's collation."""
        c = sqlite3.connect(os.path.join(self.carpeta, fichero), timeout=30)
        if self.extension:
            c.enable_load_extension(True)
            c.load_extension(self.extension)
            c.enable_load_extension(False)
        return c

    def base_empresa(self):
        """The data base the open firm is worked on (the working copy of its slot)."""
        with self.base("EMPRESAS.MDB") as cat:
            fila = cat.execute("SELECT DB_TRABAJO FROM T_ACCESOS WHERE DB_FILE <> 'NO_FILE' ORDER BY F_ACCESS").fetchone()
        if not fila:
            raise Fallo("no firm is open in the catalogue")
        return self.base(fila[0] + ".MDB")

    def filas(self, sql, parametros=()):
        c = self.base_empresa()
        try:
            return c.execute(sql, parametros).fetchall()
        finally:
            c.close()

    # -- the program's first roads ----------------------------------------

    def abrir_empresa(self, datos=FIRMA):
        """Waits for the firm selection, fills the example firm with `datos` (SQL statements) before it is opened,
        and opens it with the mouse; the main window shows maximised."""
        seleccion = self.ventana("Seleccion de Empresa")
        if datos:
            c = self.base("1.mdb")
            try:
                for sentencia in datos:
                    c.execute(sentencia)
                c.commit()
            finally:
                c.close()
        self.clic(self.control(seleccion, "Abrimos la empresa seleccionada", pyatspi.ROLE_PUSH_BUTTON), seleccion)
        principal = self.ventana("Mostrador >>", minimo=(ANCHO - 40, ALTO - 80))
        self.principal = principal
        return principal

    def menu(self, *ruta):
        """Opens a menu of the main window's bar and its items with real clicks: menu("Ventas", "Clientes")."""
        barra = self.control(self.principal, None, pyatspi.ROLE_MENU_BAR)
        for nombre in ruta:
            def item():
                for m in self.recorrer(barra, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == nombre,
                                       solo_visibles=False, menus=True):
                    if self.visible(m) and self.caja(m)[2] > 4 and self.caja(m)[1] > 0:
                        return m
                raise Fallo("menu item %r not showing" % nombre)
            self.clic(self.esperar(item, "menu item %r showing" % nombre))

    def boton_barra(self, nombre):
        """Clicks a button of the main window's toolbar."""
        barra = self.control(self.principal, None, pyatspi.ROLE_TOOL_BAR)
        self.clic(self.control(barra, nombre, pyatspi.ROLE_PUSH_BUTTON), self.principal)

    def en_frente(self, ventana, caja_de_texto, que):
        """Checks the window a person needs is the one in front: a real click on its box puts the focus there.
        A window behind another does not get the click."""
        self.clic(caja_de_texto, ventana)
        self.esperar_foco(caja_de_texto, "%s: a click on its box %r gives it the focus" % (que, caja_de_texto.name))

    def busqueda(self, titulo, caja, minimo=(400, 250)):
        """A search dialog as a person needs it: at a usable size, the focus in its search box as it opens, and in
        front (a click on the box reaches it)."""
        dialogo = self.ventana(titulo, minimo)
        buscar = self.control(dialogo, caja, pyatspi.ROLE_TEXT)
        self.esperar_foco(buscar, "the focus in %r of %r as it opens" % (caja, titulo))
        self.en_frente(dialogo, buscar, titulo)
        return dialogo

    def elegir(self, ventana, boton, titulo, caja, tabla, fila, aceptar, ver=None):
        """Opens the search dialog `titulo` with the button `boton` of `ventana`, checks it as busqueda() does
        (and with `ver(lista)`), clicks the row showing `fila` in its list `tabla` and the accept button
        `aceptar`; waits for it to go."""
        self.clic(self.control(ventana, boton), ventana)
        dialogo = self.busqueda(titulo, caja)
        lista = self.control(dialogo, tabla, "TABLE")
        if ver:
            ver(lista)
        self.clic(self.celda(lista, fila), dialogo)
        self.clic(self.control(dialogo, aceptar, "PUSH_BUTTON"), dialogo)
        self.sin_ventana(titulo)

    def nuevo_documento(self, boton, lista):
        """Opens a list of documents with its toolbar button and a new document from it: the editor, the
        document's number and its date as shown."""
        self.boton_barra(boton)
        ventana = self.ventana(lista)
        self.clic(self.control(ventana, "Nuevo Documento"), ventana)
        editor = self.ventana("Detallado de Factura Numero")
        return editor, int(editor.name.split()[-1]), self.texto(self.control(editor, "Fecha", "TEXT"))

    def venta_con_cliente(self):
        """A new sales invoice, its customer picked with the mouse in the customer search: the editor, the
        invoice's number and its date as shown."""
        editor, numero, fecha = self.nuevo_documento("F.Ventas", "Listado de Facturas de Ingresos")
        # Fault guarded: the customer search opened as a 120x28 title bar
        # behind the maximised editor.
        self.elegir(editor, "Seleccionar el cliente", "Busqueda de un Cliente", "Cliente a buscar", "Clientes",
                    "LUIS GARCIA PEREZ", "Aceptar el cliente elegido")
        self.esperar_texto(self.control(editor, "Nombre", "TEXT"), "LUIS GARCIA PEREZ")
        return editor, numero, fecha

    def celda(self, tabla, texto):
        """The cell of `tabla` showing `texto`, inside the table's extents."""
        def buscar():
            tx, ty, tw, th = self.caja(tabla)
            for i in range(tabla.childCount):
                c = tabla.getChildAtIndex(i)
                if c is not None and c.getRole() == pyatspi.ROLE_TABLE_CELL and c.name == texto:
                    x, y, w, h = self.caja(c)
                    if w > 4 and h > 4 and tx <= x + w // 2 < tx + tw and ty <= y + h // 2 < ty + th:
                        return c
            raise Fallo("no cell %r in view in %r" % (texto, tabla.name))
        return self.esperar(buscar, "a cell %r in view in %r" % (texto, tabla.name))

    def esperar_texto(self, caja, texto, que=None):
        def ver():
            actual = self.texto(caja)
            if actual != texto:
                raise Fallo("%s holds %r" % (self.describir(caja), actual))
            return True
        return self.esperar(ver, que or "%s holding %r" % (self.describir(caja), texto))

    def sin_ventana(self, titulo):
        """Waits until no window captioned `titulo` shows."""
        def ver():
            if any((v.name or "").startswith(titulo) for v in self.ventanas()):
                raise Fallo("%r still shows" % titulo)
            return True
        return self.esperar(ver, "window %r gone" % titulo)

    def orden_oculta(self, nombre):
        """Runs a menu item the main window keeps hidden (the accounting menu), through the accessibility bus:
        a person has no way to it, and what follows it is done with real keys and clicks."""
        def item():
            for m in self.recorrer(self.principal, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == nombre,
                                   solo_visibles=False, menus=True):
                return m
            raise Fallo("no menu item %r" % nombre)
        accion = self.esperar(item, "menu item %r" % nombre).queryAction()
        for i in range(accion.nActions):
            if accion.getName(i) == "Press":
                accion.doAction(i)
                return
        raise Fallo("menu item %r cannot be run" % nombre)


def correr(prueba):
    """Runs `prueba(escritorio)` and reports it; the exit status is the test's result."""
    nombre = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    inicio = time.monotonic()
    try:
        with Escritorio(nombre) as e:
            prueba(e)
    except Fallo as f:
        print("FAILED %s after %.1f s: %s" % (nombre, time.monotonic() - inicio, f))
        print("screenshots and the program's output: %s" % os.path.join(os.getcwd(), "e2e-" + nombre))
        sys.exit(1)
    except Exception:
        traceback.print_exc()
        print("FAILED %s after %.1f s" % (nombre, time.monotonic() - inicio))
        sys.exit(1)
    print("passed %s in %.1f s" % (nombre, time.monotonic() - inicio))
