// The page around the viewer: loads korvath.js with the six images, shows the program's console
// lines, turns the page's mouse and touch events into the GLUT subset's events (canvas pixels,
// y down), shows the menu the program built as an HTML popup menu, and keeps the canvas sized to
// the window. window.korvath offers the same to the browser tests: frames read back and the
// gallery's states rendered by the program.
'use strict';

(function () {
    const kSide = 800;           // the canvas's size when the window has room for it
    const kLongPressMs = 500;    // a touch held this long opens the menu
    const kTouchSlop = 8;        // pixels a finger may wander before the touch is a drag
    // GLUT's values.
    const LEFT = 0, RIGHT = 2, DOWN = 0, UP = 1, HIDDEN = 0, FULLY_RETAINED = 1;
    // The images the program reads at start-up, by the names it opens them by.
    const kImages = ['texture/mandrill.bmp', 'texture/sun.bmp', 'texture/earth.bmp', 'texture/moon.bmp',
                     'texture/draw.bmp', 'texture/icecream.bmp'];

    const canvas = document.getElementById('canvas');
    const status = document.getElementById('status');
    const consolePanel = document.getElementById('console');
    const menuLayer = document.getElementById('menu-layer');

    let resolveFirstFrame;
    const firstFrame = new Promise((resolve) => { resolveFirstFrame = resolve; });
    let resolveReady, rejectReady;
    const ready = new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; });
    let running = false;

    function showLine(text, isError) {
        consolePanel.textContent += text + '\n';
        consolePanel.scrollTop = consolePanel.scrollHeight;
        (isError ? console.error : console.log)(text);
    }

    function showNoWebGL2() {
        status.hidden = true;
        canvas.hidden = true;
        document.getElementById('no-webgl').hidden = false;
        rejectReady(new Error('no WebGL2'));
    }

    // ---- the window's size ----------------------------------------------------------------
    function wantedSide() {
        const room = document.documentElement.clientWidth - 16;
        return Math.max(64, Math.min(kSide, Math.floor(room)));
    }
    function fitCanvas() {
        if (!running) return;
        const side = wantedSide();
        if (side !== canvas.width || side !== canvas.height) Module._kglut_reshape(side, side);
    }

    // ---- mouse ----------------------------------------------------------------------------
    // The pointer's canvas pixel; the canvas is shown at its own size, but a zoomed page may
    // scale it.
    function canvasPixel(clientX, clientY) {
        const r = canvas.getBoundingClientRect();
        return {
            x: Math.floor((clientX - r.left) * canvas.width / r.width),
            y: Math.floor((clientY - r.top) * canvas.height / r.height),
        };
    }
    let buttonsHeld = 0;
    function onMouseDown(e) {
        if (!running) return;
        closeMenu();
        const p = canvasPixel(e.clientX, e.clientY);
        if (e.button === RIGHT) {
            e.preventDefault();
            openMenu(RIGHT, e.clientX, e.clientY, p);
            return;
        }
        if (e.button > RIGHT) return;
        e.preventDefault();
        canvas.focus();
        buttonsHeld |= 1 << e.button;
        Module._kglut_mouse(e.button, DOWN, p.x, p.y);
    }
    // Moves and releases outside the canvas still belong to a drag begun on it, as with GLUT.
    function onMouseMove(e) {
        if (!running || buttonsHeld === 0) return;
        const p = canvasPixel(e.clientX, e.clientY);
        Module._kglut_motion(p.x, p.y);
    }
    function onMouseUp(e) {
        if (!running || e.button > RIGHT || (buttonsHeld & (1 << e.button)) === 0) return;
        buttonsHeld &= ~(1 << e.button);
        const p = canvasPixel(e.clientX, e.clientY);
        Module._kglut_mouse(e.button, UP, p.x, p.y);
    }

    // ---- touch: one finger drags as the left button; held still, it opens the menu ----------
    let touch = null;  // {id, startX, startY, pressed, timer}
    function onTouchStart(e) {
        if (!running) return;
        e.preventDefault();
        if (touch !== null || e.changedTouches.length !== 1 || e.touches.length !== 1) {
            endTouch(null);  // a second finger ends the gesture
            return;
        }
        closeMenu();
        const t = e.changedTouches[0];
        touch = { id: t.identifier, startX: t.clientX, startY: t.clientY, pressed: false, timer: 0 };
        touch.timer = setTimeout(() => {
            const held = touch;
            touch = null;
            openMenu(RIGHT, held.startX, held.startY, canvasPixel(held.startX, held.startY));
        }, kLongPressMs);
    }
    function touchOf(e) {
        if (touch === null) return null;
        for (const t of e.changedTouches) if (t.identifier === touch.id) return t;
        return null;
    }
    function pressTouch() {
        clearTimeout(touch.timer);
        touch.pressed = true;
        const p = canvasPixel(touch.startX, touch.startY);
        Module._kglut_mouse(LEFT, DOWN, p.x, p.y);
    }
    function onTouchMove(e) {
        const t = touchOf(e);
        if (t === null) return;
        e.preventDefault();
        if (!touch.pressed) {
            if (Math.hypot(t.clientX - touch.startX, t.clientY - touch.startY) < kTouchSlop) return;
            pressTouch();
        }
        const p = canvasPixel(t.clientX, t.clientY);
        Module._kglut_motion(p.x, p.y);
    }
    function endTouch(t) {
        if (touch === null) return;
        clearTimeout(touch.timer);
        // A short tap is a click.
        if (t !== null && !touch.pressed) pressTouch();
        if (touch.pressed) {
            const p = t !== null ? canvasPixel(t.clientX, t.clientY) : canvasPixel(touch.startX, touch.startY);
            Module._kglut_mouse(LEFT, UP, p.x, p.y);
        }
        touch = null;
    }
    function onTouchEnd(e) {
        const t = touchOf(e);
        if (t === null) return;
        e.preventDefault();
        endTouch(e.type === 'touchcancel' ? null : t);
    }

    // ---- the popup menu ---------------------------------------------------------------------
    let openMenuAt = null;  // the canvas pixel the menu was opened at, while it is open

    function menuTree(button) {
        return JSON.parse(Module.UTF8ToString(Module._kglut_menu_json(button)));
    }

    // One level of the menu as a list of buttons; a submenu's list opens beside its entry.
    function buildMenu(tree, left, top, level) {
        const list = document.createElement('div');
        list.className = 'menu';
        list.setAttribute('role', 'menu');
        list.dataset.level = String(level);
        for (const entry of tree.entries) {
            const item = document.createElement('button');
            item.type = 'button';
            item.setAttribute('role', 'menuitem');
            item.textContent = entry.label;
            if (entry.submenu) {
                item.className = 'submenu';
                item.setAttribute('aria-haspopup', 'menu');
                const open = () => openSubmenu(list, item, entry.submenu, level);
                item.addEventListener('mouseenter', open);
                item.addEventListener('click', open);
            } else {
                item.addEventListener('mouseenter', () => closeSubmenusBelow(level));
                item.addEventListener('click', () => pick(tree.menu, entry.value));
            }
            list.appendChild(item);
        }
        menuLayer.appendChild(list);
        place(list, left, top);
        return list;
    }
    // Kept inside the window: moved left or up when it would leave it.
    function place(list, left, top) {
        const w = list.offsetWidth, h = list.offsetHeight;
        const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
        list.style.left = Math.max(0, Math.min(left, vw - w)) + 'px';
        list.style.top = Math.max(0, Math.min(top, vh - h)) + 'px';
    }
    function closeSubmenusBelow(level) {
        for (const list of Array.from(menuLayer.children))
            if (Number(list.dataset.level) > level) list.remove();
        const own = menuLayer.querySelector('.menu[data-level="' + level + '"]');
        if (own) for (const b of own.querySelectorAll('button.open')) b.classList.remove('open');
    }
    function openSubmenu(parent, item, tree, level) {
        if (item.classList.contains('open')) return;
        closeSubmenusBelow(level);
        item.classList.add('open');
        const r = item.getBoundingClientRect();
        const sub = buildMenu(tree, r.right - 2, r.top - 3, level + 1);
        // Beside the entry on the left when there is no room on the right.
        if (r.right - 2 + sub.offsetWidth > document.documentElement.clientWidth)
            place(sub, r.left - sub.offsetWidth + 2, r.top - 3);
    }
    function openMenu(button, clientX, clientY, pixel) {
        const tree = menuTree(button);
        if (tree === null) return;
        closeMenu();
        openMenuAt = pixel;
        Module._kglut_menu_status(1, pixel.x, pixel.y);
        const list = buildMenu(tree, clientX, clientY, 0);
        const first = list.querySelector('button');
        if (first) first.focus();
    }
    function closeMenu() {
        if (openMenuAt === null) return;
        const at = openMenuAt;
        openMenuAt = null;
        menuLayer.replaceChildren();
        Module._kglut_menu_status(0, at.x, at.y);
    }
    function pick(menu, value) {
        closeMenu();
        try {
            Module._kglut_menu_pick(menu, value);
        } catch (e) {
            // "Quit" ends the program with exit(), which unwinds to here (see ended()).
            if (!(e && e.name === 'ExitStatus')) throw e;
            return;
        }
        canvas.focus();
    }
    function onKeyDown(e) {
        if (openMenuAt === null) return;
        if (e.key === 'Escape') {
            e.preventDefault();
            closeMenu();
            canvas.focus();
            return;
        }
        if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return;
        // Up and down move through the entries of the list that has the focus.
        const list = document.activeElement && document.activeElement.closest('.menu');
        if (!list) return;
        e.preventDefault();
        const items = Array.from(list.querySelectorAll('button'));
        const i = items.indexOf(document.activeElement);
        const next = items[(i + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length];
        next.focus();
    }
    // A press anywhere but on the menu closes it, without doing anything else to the canvas.
    function onPressOutside(e) {
        if (openMenuAt === null || menuLayer.contains(e.target)) return;
        closeMenu();
        if (e.target === canvas) {
            e.stopPropagation();
            e.preventDefault();
        }
    }

    // ---- loading --------------------------------------------------------------------------
    // The images go into the program's file system before main runs; one that cannot be fetched
    // is left out, and the program reports it as the native program reports a missing file.
    // They are asked for at once, while korvath.js and korvath.wasm load.
    let images = null;
    function fetchImages() {
        images = Promise.all(kImages.map((name) =>
            fetch(name).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)));
    }
    function loadImages() {
        Module.addRunDependency('korvath-images');
        Module.FS.mkdir('/texture');
        images.then((all) => {
            all.forEach((data, i) => {
                if (data !== null) Module.FS.writeFile('/' + kImages[i], new Uint8Array(data));
            });
            Module.removeRunDependency('korvath-images');
        });
    }

    function started() {
        if (canvas.hidden) return;  // no context: the message is shown
        running = true;
        status.hidden = true;
        fitCanvas();
        resolveReady();
        // The program asked for its first frame in main; this runs just after it is drawn.
        requestAnimationFrame(() => resolveFirstFrame(performance.now()));
    }

    // The program called exit() ("Quit"): a page cannot close its own tab, so the viewer goes
    // and the page says how to start it again.
    function ended() {
        if (!running) return;
        running = false;
        closeMenu();
        canvas.hidden = true;
        status.textContent = 'Korvath has quit. Reload the page to start it again.';
        status.hidden = false;
    }

    // Frames read back for the tests: RGBA rows from the top, base64 (a transferable string).
    function readFrame() {
        const w = canvas.width, h = canvas.height;
        const at = Module._korvath_read_frame();
        const bytes = Module.HEAPU8.subarray(at, at + w * h * 4);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return { width: w, height: h, rgba: btoa(text) };
    }

    window.korvath = {
        ready,
        // The time of the first frame, in milliseconds since navigation began.
        firstFrame,
        menuTree: () => menuTree(RIGHT),
        // The frame the canvas shows now.
        frame: () => { Module._korvath_draw_frame(); return readFrame(); },
        galleryCount: () => Module._korvath_gallery_count(),
        galleryFile: (i) => Module.UTF8ToString(Module._korvath_gallery_file(i)),
        galleryLabel: (i) => Module.UTF8ToString(Module._korvath_gallery_label(i)),
        // Gallery state i as the native gallery renders it (see web/WebMain.cpp).
        galleryFrame: (i) => {
            if (!Module._korvath_gallery_render(i)) throw new Error('no gallery state ' + i);
            return readFrame();
        },
    };

    // A browser that has no WebGL2 at all is told so at once. Whether this one will give a
    // context is answered by the program's own attempt (onNoWebGL2): a trial context made here
    // would cost as much time as the real one.
    if (typeof WebGL2RenderingContext === 'undefined') {
        showNoWebGL2();
        return;
    }
    fetchImages();

    window.Module = {
        canvas,
        print: (text) => showLine(text, false),
        printErr: (text) => showLine(text, true),
        preRun: [loadImages],
        postRun: [started],
        onNoWebGL2: showNoWebGL2,
        // Called for every exit(), main's return included; only one after start-up ends the viewer.
        quit: (code, toThrow) => {
            ended();
            throw toThrow;
        },
        onAbort: (what) => {
            status.textContent = 'Korvath stopped: ' + what;
            status.hidden = false;
            rejectReady(new Error(String(what)));
        },
    };

    canvas.addEventListener('mousedown', onMouseDown);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('mousemove', onMouseMove);
    window.addEventListener('mouseup', onMouseUp);
    canvas.addEventListener('touchstart', onTouchStart, { passive: false });
    canvas.addEventListener('touchmove', onTouchMove, { passive: false });
    canvas.addEventListener('touchend', onTouchEnd, { passive: false });
    canvas.addEventListener('touchcancel', onTouchEnd, { passive: false });
    document.addEventListener('mousedown', onPressOutside, true);
    document.addEventListener('touchstart', onPressOutside, true);
    document.addEventListener('keydown', onKeyDown);
    menuLayer.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('resize', () => { closeMenu(); fitCanvas(); });
    window.addEventListener('blur', closeMenu);
    document.addEventListener('visibilitychange', () => {
        if (running) Module._kglut_window_status(document.hidden ? HIDDEN : FULLY_RETAINED);
    });

    const script = document.createElement('script');
    script.src = 'korvath.js';
    script.onerror = () => { status.textContent = 'Korvath could not be loaded (korvath.js is missing).'; };
    document.body.appendChild(script);
})();
