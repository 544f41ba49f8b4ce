// The page around the viewer: loads korvath.js and korvath.wasm with the six images, gzipped,
// showing its progress over the canvas (or, in korvath.html, takes the program and the images
// written into the page by web/single-page.js), shows the program's console
// lines, turns the page's mouse and touch events into the GLUT subset's events (canvas pixels,
// y down), shows the menu the program built as an HTML popup menu, and keeps the canvas sized to
// the window. window.korvath offers the same to the browser tests: frames read back and the
// gallery's states rendered by the program. A lost WebGL context is said in plain words until the
// browser gives it back, with a reload offered when it does not come back.
'use strict';

(function () {
    const kMinSide = 64;         // the canvas's smallest side, in the page's pixels
    const kMaxPixels = 2048;     // the canvas's largest side in its own pixels (see fitCanvas)
    const kPad = 8, kGap = 8;    // the page's padding and the gap between its parts (the CSS's)
    const kSideColumn = 240;     // the narrowest column of controls beside the picture
    const kLongPressMs = 500;    // a touch held this long opens the menu
    const kTouchSlop = 8;        // pixels a finger may wander before the touch is a drag
    const kRestoreWaitMs = 5000; // a lost context not back by then is offered a reload
    // GLUT's values.
    const LEFT = 0, RIGHT = 2, DOWN = 0, UP = 1, HIDDEN = 0, FULLY_RETAINED = 1;
    // The images the program reads at start-up, by the names it opens them by.
    const kImages = ['texture/mandrill.bmp', 'texture/sun.bmp', 'texture/earth.bmp', 'texture/moon.bmp',
                     'texture/draw.bmp', 'texture/icecream.bmp'];

    const canvas = document.getElementById('canvas');
    const status = document.getElementById('status');
    const consolePanel = document.getElementById('console');
    const consoleSection = document.getElementById('console-panel');
    const menuLayer = document.getElementById('menu-layer');
    const controls = document.getElementById('controls');
    const menuButton = document.getElementById('menu-button');
    const stateLine = document.getElementById('state');
    const layout = document.getElementById('layout');
    const top = document.getElementById('top');
    const fullscreenButton = document.getElementById('fullscreen-button');
    const contextLostBox = document.getElementById('context-lost');
    const contextLostText = document.getElementById('context-lost-text');
    const reloadButton = document.getElementById('reload-button');
    // A Mac's Ctrl-click is its right click.
    const isMac = /^Mac|^iP(hone|ad|od)/.test(navigator.platform || '');
    // korvath.html carries the images (base64, by the names above) and the program in itself.
    const embedded = window.korvathEmbedded || null;

    let resolveFirstFrame;
    const firstFrame = new Promise((resolve) => { resolveFirstFrame = resolve; });
    let resolveReady, rejectReady;
    const ready = new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; });
    let running = false;
    // The drawing context is lost: the program draws nothing and gets no events, and the menu
    // does not open.
    let contextLost = false;

    function showLine(text, isError) {
        consoleSection.hidden = false;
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
    // The canvas is the largest square the window has room for beside the page's own parts, in
    // whichever of the two layouts (see korvath-page.css) leaves it larger. Its pixel buffer is
    // its size on the page times devicePixelRatio, so that the program draws one pixel per
    // screen pixel and a one-pixel line stays one sharp pixel; past kMaxPixels a side the frame
    // would cost a software renderer too much, and the buffer stops growing (the browser then
    // scales it up a little).
    function roomFor(wide) {
        const v = viewport();
        layout.classList.toggle('wide', wide);
        if (wide) return { w: v.w - 2 * kPad - kGap - kSideColumn, h: v.h - 2 * kPad };
        const above = top.getBoundingClientRect().height;
        const below = controls.hidden ? 0 : controls.getBoundingClientRect().height;
        return { w: v.w - 2 * kPad, h: v.h - 2 * kPad - above - kGap - (below > 0 ? below + kGap : 0) };
    }
    function wantedSide() {
        const narrow = roomFor(false), wide = roomFor(true);
        const sideNarrow = Math.min(narrow.w, narrow.h), sideWide = Math.min(wide.w, wide.h);
        const isWide = sideWide > sideNarrow;
        layout.classList.toggle('wide', isWide);
        return Math.max(kMinSide, Math.floor(isWide ? sideWide : sideNarrow));
    }
    function fitCanvas() {
        const side = wantedSide();
        const ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
        let pixels = Math.floor(side * ratio + 1e-6);
        let shown = pixels / ratio;
        if (pixels > kMaxPixels) {
            pixels = kMaxPixels;
            shown = side;
        }
        canvas.style.width = canvas.style.height = shown + 'px';
        controls.style.maxWidth = layout.classList.contains('wide') ? '' : Math.max(shown, 320) + 'px';
        // Before the program runs the canvas only takes its place on the page.
        if (running && (pixels !== canvas.width || pixels !== canvas.height)) Module._kglut_reshape(pixels, pixels);
        watchPixelRatio(ratio);
    }
    // A window moved to a screen of another pixel ratio fires no resize: a media query does.
    let ratioQuery = null;
    function watchPixelRatio(ratio) {
        if (ratioQuery !== null && ratioQuery.ratio === ratio) return;
        if (ratioQuery !== null) ratioQuery.list.removeEventListener('change', onWindowResized);
        const list = window.matchMedia('(resolution: ' + ratio + 'dppx)');
        list.addEventListener('change', onWindowResized);
        ratioQuery = { ratio, list };
    }
    function onWindowResized() {
        closeMenu();
        fitCanvas();
    }

    // Full screen: the whole page, so that the menu and the controls stay with the picture.
    function onFullscreenButton() {
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        else document.documentElement.requestFullscreen().catch(() => {});
    }
    function onFullscreenChange() {
        const on = document.fullscreenElement !== null;
        fullscreenButton.textContent = on ? 'Leave full screen' : 'Full screen';
        fullscreenButton.setAttribute('aria-pressed', on ? 'true' : 'false');
        onWindowResized();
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
    // A drag moves the selection a step for each pixel of the page the pointer crosses, as a
    // drag over the native window's pixels does: a screen of pixel ratio 2 reports moves of half
    // a page pixel, which would otherwise double the steps. The page pixel last reported:
    let lastMotion = null;
    function crossesPixel(clientX, clientY) {
        const x = Math.floor(clientX), y = Math.floor(clientY);
        if (lastMotion !== null && lastMotion.x === x && lastMotion.y === y) return false;
        lastMotion = { x, y };
        return true;
    }
    let buttonsHeld = 0;
    function onMouseDown(e) {
        if (!running || contextLost) return;
        closeMenu();
        const p = canvasPixel(e.clientX, e.clientY);
        if (e.button === RIGHT || (isMac && e.button === LEFT && e.ctrlKey)) {
            e.preventDefault();
            openMenu(RIGHT, e.clientX, e.clientY, p, canvas);
            return;
        }
        if (e.button > RIGHT) return;
        e.preventDefault();
        canvas.focus();
        buttonsHeld |= 1 << e.button;
        crossesPixel(e.clientX, e.clientY);
        Module._kglut_mouse(e.button, DOWN, p.x, p.y);
    }
    // Moves and releases outside the canvas still belong to a drag begun on it, as with GLUT.
    function onMouseMove(e) {
        if (!running || buttonsHeld === 0 || !crossesPixel(e.clientX, e.clientY)) return;
        const p = canvasPixel(e.clientX, e.clientY);
        Module._kglut_motion(p.x, p.y);
    }
    function onMouseUp(e) {
        if (!running || e.button > RIGHT || (buttonsHeld & (1 << e.button)) === 0) return;
        buttonsHeld &= ~(1 << e.button);
        const p = canvasPixel(e.clientX, e.clientY);
        Module._kglut_mouse(e.button, UP, p.x, p.y);
        showState();
    }

    // ---- touch: one finger drags as the left button; held still, it opens the menu ----------
    let touch = null;  // {id, startX, startY, pressed, timer}
    function onTouchStart(e) {
        if (!running || contextLost) return;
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
            openMenu(RIGHT, held.startX, held.startY, canvasPixel(held.startX, held.startY), canvas);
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
        crossesPixel(touch.startX, touch.startY);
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
        if (!crossesPixel(t.clientX, t.clientY)) return;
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
            showState();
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
    // Opened by the right button, Ctrl-click on a Mac, a long press, the menu key or Shift+F10 on
    // the canvas, or the Menu button. Up and Down move through a list (wrapping), Right, Enter
    // and Space open a submenu and move into it, Left and Escape go back to its menu, Escape in
    // the main menu closes it; Enter and Space pick. The pointer moves the focus as it goes, so
    // one path of entries is highlighted: the open submenus' entries and the focused entry.
    let openMenuAt = null;  // the canvas pixel the menu was opened at, while it is open
    let menuOpener = null;  // what has the focus again once the menu closes

    function menuTree(button) {
        return JSON.parse(Module.UTF8ToString(Module._kglut_menu_json(button)));
    }
    const viewport = () => ({ w: document.documentElement.clientWidth, h: document.documentElement.clientHeight });
    // Rows a finger can hit, on a touch screen.
    const touchScreen = () => navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
    const listAt = (level) => menuLayer.querySelector('.menu[data-level="' + level + '"]');
    const levelOf = (element) => Number(element.closest('.menu').dataset.level);

    // One level of the menu as a list of buttons; `back` puts a way back to its menu first.
    function buildMenu(tree, level, back) {
        const list = document.createElement('div');
        list.className = touchScreen() ? 'menu touch' : 'menu';
        list.setAttribute('role', 'menu');
        list.dataset.level = String(level);
        if (back) {
            const item = document.createElement('button');
            item.type = 'button';
            item.setAttribute('role', 'menuitem');
            item.className = 'back';
            item.textContent = '\u25C2 Back';
            item.addEventListener('mouseenter', () => item.focus());
            item.addEventListener('click', () => leaveSubmenu(level));
            list.appendChild(item);
        }
        for (const entry of tree.entries) {
            const item = document.createElement('button');
            item.type = 'button';
            item.setAttribute('role', 'menuitem');
            item.textContent = entry.label;
            if (entry.submenu) {
                item.className = 'submenu';
                item.setAttribute('aria-haspopup', 'menu');
                item.setAttribute('aria-expanded', 'false');
                item.submenuTree = entry.submenu;
                // Hovering opens the submenu beside its menu; a click (Enter, Space, a tap) also
                // moves into it. Where the submenu would take its menu's place, only a click does.
                item.addEventListener('mouseenter', () => {
                    item.focus();
                    if (!roomBeside(list, item)) closeSubmenusBelow(level);
                    else openSubmenu(item, level);
                });
                item.addEventListener('click', () => enterSubmenu(item, level));
            } else {
                item.addEventListener('mouseenter', () => {
                    closeSubmenusBelow(level);
                    item.focus();
                });
                item.addEventListener('click', () => pick(tree.menu, entry.value));
            }
            list.appendChild(item);
        }
        menuLayer.appendChild(list);
        return list;
    }
    // A list's size in whole pixels, rounded up: offsetWidth rounds a fractional width down.
    function sizeOf(list) {
        const r = list.getBoundingClientRect();
        return { w: Math.ceil(r.width), h: Math.ceil(r.height) };
    }
    // Kept inside the window: moved left or up when it would leave it.
    function place(list, left, top) {
        const { w, h } = sizeOf(list), v = viewport();
        list.style.left = Math.max(0, Math.min(left, v.w - w)) + 'px';
        list.style.top = Math.max(0, Math.min(top, v.h - h)) + 'px';
    }
    function closeSubmenusBelow(level) {
        for (const list of Array.from(menuLayer.children))
            if (Number(list.dataset.level) > level) list.remove();
        const own = listAt(level);
        if (!own) return;
        own.hidden = false;
        for (const b of own.querySelectorAll('button.open')) {
            b.classList.remove('open');
            b.setAttribute('aria-expanded', 'false');
        }
    }
    // Whether the submenu of `item` fits beside its menu, and on which side: 'right', 'left' or
    // null. Measured with the submenu built and hidden.
    function sideFor(parent, sub) {
        const r = parent.getBoundingClientRect(), v = viewport(), w = sizeOf(sub).w;
        if (Math.ceil(r.right) + w <= v.w) return 'right';
        if (Math.floor(r.left) - w >= 0) return 'left';
        return null;
    }
    function roomBeside(parent, item) {
        const probe = buildMenu(item.submenuTree, -1, false);
        probe.style.visibility = 'hidden';
        const side = sideFor(parent, probe);
        probe.remove();
        return side !== null;
    }
    // Opens the submenu of `item` (an entry of the list at `level`): beside its menu, never over
    // it; where neither side has room (a phone), in its menu's place, with a way back.
    function openSubmenu(item, level) {
        if (item.classList.contains('open')) return listAt(level + 1);
        closeSubmenusBelow(level);
        const parent = listAt(level);
        const probe = buildMenu(item.submenuTree, level + 1, false);
        probe.style.visibility = 'hidden';
        const side = sideFor(parent, probe);
        probe.remove();
        const sub = buildMenu(item.submenuTree, level + 1, side === null);
        item.classList.add('open');
        item.setAttribute('aria-expanded', 'true');
        const r = parent.getBoundingClientRect();
        const top = item.getBoundingClientRect().top - 3;
        if (side === 'right') {
            place(sub, Math.ceil(r.right), top);
        } else if (side === 'left') {
            place(sub, Math.floor(r.left) - sizeOf(sub).w, top);
        } else {
            parent.hidden = true;
            place(sub, r.left, r.top);
        }
        return sub;
    }
    function enterSubmenu(item, level) {
        const sub = openSubmenu(item, level);
        const first = sub && sub.querySelector('button:not(.back)');
        if (first) first.focus();
    }
    // Back from the submenu at `level` to the entry that opened it.
    function leaveSubmenu(level) {
        if (level < 1) return;
        const parent = listAt(level - 1);
        const entry = parent && parent.querySelector('button.open');
        closeSubmenusBelow(level - 1);
        if (entry) entry.focus();
    }
    // clientX, clientY: where the menu's corner goes; pixel: the canvas pixel the program is told.
    function openMenu(button, clientX, clientY, pixel, opener) {
        if (contextLost) return;
        const tree = menuTree(button);
        if (tree === null) return;
        closeMenu();
        openMenuAt = pixel;
        menuOpener = opener;
        menuButton.setAttribute('aria-expanded', 'true');
        Module._kglut_menu_status(1, pixel.x, pixel.y);
        const list = buildMenu(tree, 0, false);
        place(list, clientX, clientY);
        const first = list.querySelector('button');
        if (first) first.focus();
    }
    // The menu at the canvas's centre, as the menu key and Shift+F10 open it.
    function openMenuAtCentre() {
        const r = canvas.getBoundingClientRect();
        const pixel = { x: Math.floor(canvas.width / 2), y: Math.floor(canvas.height / 2) };
        openMenu(RIGHT, r.left + r.width / 2, r.top + r.height / 2, pixel, canvas);
    }
    function closeMenu() {
        if (openMenuAt === null) return;
        const at = openMenuAt;
        openMenuAt = null;
        const hadFocus = menuLayer.contains(document.activeElement);
        menuLayer.replaceChildren();
        menuButton.setAttribute('aria-expanded', 'false');
        Module._kglut_menu_status(0, at.x, at.y);
        if (hadFocus && menuOpener && running) menuOpener.focus();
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
        showState();
    }
    function onKeyDown(e) {
        if (openMenuAt === null) {
            // The menu key and Shift+F10 open the menu of the canvas that has the focus.
            if (running && document.activeElement === canvas &&
                (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey))) {
                e.preventDefault();
                openMenuAtCentre();
            }
            return;
        }
        const item = document.activeElement && menuLayer.contains(document.activeElement) ? document.activeElement : null;
        const level = item ? levelOf(item) : 0;
        switch (e.key) {
        case 'Escape':
            e.preventDefault();
            if (level > 0) leaveSubmenu(level);
            else closeMenu();
            return;
        case 'ArrowLeft':
            e.preventDefault();
            leaveSubmenu(level);
            return;
        case 'ArrowRight':
            e.preventDefault();
            if (item && item.submenuTree) enterSubmenu(item, level);
            return;
        case 'ArrowDown':
        case 'ArrowUp':
        case 'Home':
        case 'End': {
            e.preventDefault();
            const list = item ? item.closest('.menu') : listAt(0);
            const items = Array.from(list.querySelectorAll('button'));
            const i = items.indexOf(item);
            let next;
            if (e.key === 'Home') next = 0;
            else if (e.key === 'End') next = items.length - 1;
            else if (i < 0) next = e.key === 'ArrowDown' ? 0 : items.length - 1;
            else next = (i + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length;
            closeSubmenusBelow(Number(list.dataset.level));
            items[next].focus();
            return;
        }
        case 'Tab':
            // The focus stays in the open menu.
            e.preventDefault();
            return;
        default:
            // Enter and Space act on the focused button as a click does.
            return;
        }
    }
    // A press anywhere but on the menu closes it, without doing anything else to the canvas:
    // no drag begins and no control point is added.
    let closedByPress = null;
    function onPressOutside(e) {
        if (openMenuAt === null) {
            closedByPress = null;
            return;
        }
        if (menuLayer.contains(e.target)) return;
        closedByPress = e.target;
        closeMenu();
        if (e.target === canvas) {
            e.stopPropagation();
            e.preventDefault();
        }
    }
    function onMenuButton() {
        // The press that closed the menu does not open it again.
        if (closedByPress === menuButton) {
            closedByPress = null;
            return;
        }
        if (!running) return;
        const r = menuButton.getBoundingClientRect();
        const pixel = { x: Math.floor(canvas.width / 2), y: Math.floor(canvas.height / 2) };
        openMenu(RIGHT, r.left, r.bottom, pixel, menuButton);
    }

    // ---- the state line and the picture ---------------------------------------------------
    // What the menu has set, read from the program after every pick and drag, in the menu's
    // words; screen readers announce it when it changes.
    function stateText() {
        const s = JSON.parse(Module.UTF8ToString(Module._korvath_status_json()));
        const parts = [];
        if (s.scene) parts.push('Scene: ' + s.scene);
        parts.push('Shading: ' + (s.shading || 'none'));
        parts.push('Culling: ' + (s.culling || 'none'));
        parts.push('Light: ' + s.light);
        parts.push('Object: ' + (s.object || 'none'));
        parts.push('Left drag: ' + (s.drag || 'moves nothing'));
        return parts.join('. ') + '.';
    }
    function showState() {
        if (!running) return;
        const text = stateText();
        if (stateLine.textContent !== text) stateLine.textContent = text;
    }
    // The frame as the program reads it back, as a PNG named after the state.
    function savePicture() {
        if (!running || contextLost) return;
        Module._korvath_draw_frame();
        const w = canvas.width, h = canvas.height;
        const at = Module._korvath_read_frame();
        const pixels = new Uint8ClampedArray(Module.HEAPU8.subarray(at, at + w * h * 4));
        const name = Module.UTF8ToString(Module._korvath_picture_name());
        const picture = document.createElement('canvas');
        picture.width = w;
        picture.height = h;
        picture.getContext('2d').putImageData(new ImageData(pixels, w, h), 0, 0);
        picture.toBlob((blob) => {
            if (blob === null) return;
            const link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        }, 'image/png');
    }

    // ---- a lost drawing context --------------------------------------------------------------
    // The browser may take the WebGL context away (a graphics driver reset, too many pages
    // drawing with WebGL) and, as the program asks, give it back later; the program then draws
    // the same view again. Meanwhile the picture is blank, and the page says why.
    let restoreTimer = 0;
    function offerReload(text) {
        contextLostText.textContent = text;
        reloadButton.hidden = false;
    }
    function onContextLost() {
        closeMenu();
        buttonsHeld = 0;
        if (touch !== null) {
            clearTimeout(touch.timer);
            touch = null;
        }
        contextLost = true;
        contextLostText.textContent = 'The picture is gone for now: the browser took away the graphics ' +
            'context Korvath draws with (the graphics driver may have been reset, or too many pages ' +
            'use WebGL). Korvath is waiting for it to come back and will then show the same view again.';
        reloadButton.hidden = true;
        contextLostBox.hidden = false;
        fitCanvas();  // the message takes room beside the picture
        clearTimeout(restoreTimer);
        restoreTimer = setTimeout(() => offerReload('The browser has not given the graphics context ' +
            'back. Reload the page to start Korvath again (what the menu had set is not kept).'), kRestoreWaitMs);
    }
    // ok: the program draws again; otherwise it cannot, and only a reload helps.
    function onContextRestored(ok) {
        clearTimeout(restoreTimer);
        if (!ok) {
            offerReload('The browser gave the graphics context back, but Korvath cannot draw with it ' +
                'again. Reload the page to start Korvath again (what the menu had set is not kept).');
            return;
        }
        contextLost = false;
        contextLostBox.hidden = true;
        reloadButton.hidden = true;
        fitCanvas();
        showState();
    }

    // ---- loading --------------------------------------------------------------------------
    // The page fetches the program (korvath.js and korvath.wasm), then the six images, gzipped
    // (scripts/web.sh makes the .gz files) where the browser can undo gzip itself, and shows in
    // the loading line how many of their bytes have come. The images go into the program's file
    // system before main runs, or once they come (see fetchAll); one that cannot be fetched is
    // left out, and the program reports it as the native program reports a missing file.
    // korvath.html carries the program and the images in itself and fetches nothing.
    const inflates = typeof DecompressionStream === 'function';
    const loadBytes = document.getElementById('load-bytes');
    const loadProgress = document.getElementById('load-progress');
    // `unsized` counts the fetches whose size is not known yet: until it is 0 there is no total.
    const loading = { loaded: 0, total: 0, unsized: 0 };
    let program = null, wasm = null, images = null;

    const sizeText = (n) => (n < 1024 * 1024 ? Math.round(n / 1024) + ' KB' : (n / (1024 * 1024)).toFixed(1) + ' MB');
    function showProgress() {
        if (loading.loaded === 0) return;
        loadProgress.hidden = false;
        if (loading.unsized === 0) {
            loadProgress.max = loading.total;
            loadProgress.value = Math.min(loading.loaded, loading.total);
            loadBytes.textContent = ' ' + sizeText(Math.min(loading.loaded, loading.total)) + ' of ' + sizeText(loading.total);
        } else {
            loadProgress.removeAttribute('value');  // a bar with no end yet
            loadBytes.textContent = ' ' + sizeText(loading.loaded);
        }
    }

    // The bytes of the file `name`, counted as they come; null if it cannot be fetched. The size
    // a server gives (Content-Length) joins the total at once; without it, or where the server
    // undid a compression of its own (Content-Encoding: the bytes read are not the bytes sent),
    // the file's size joins it when the file is in.
    async function fetchCounted(name) {
        ++loading.unsized;
        let sized = false;
        const addSize = (n) => {
            if (sized) return;
            sized = true;
            loading.total += n;
            --loading.unsized;
        };
        let got = 0;
        try {
            const response = await fetch(name);
            if (!response.ok) return null;
            const length = Number(response.headers.get('Content-Length'));
            if (length > 0 && !response.headers.get('Content-Encoding')) addSize(length);
            const parts = [];
            const reader = response.body.getReader();
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                parts.push(value);
                got += value.length;
                loading.loaded += value.length;
                showProgress();
            }
            const bytes = new Uint8Array(got);
            let at = 0;
            for (const part of parts) {
                bytes.set(part, at);
                at += part.length;
            }
            return bytes;
        } catch (e) {
            return null;
        } finally {
            addSize(got);
            showProgress();
        }
    }
    // gzip's bytes undone; anything else as it is (a server may have undone the gzip itself).
    async function gunzip(bytes) {
        if (bytes.length < 2 || bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
        const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }
    // The file `name` of the site, fetched gzipped (name.gz) where the browser can undo that, and
    // as it is otherwise or when the gzipped file is missing; null if it cannot be had.
    async function fetchFile(name) {
        if (inflates) {
            const packed = await fetchCounted(name + '.gz');
            if (packed !== null) {
                try {
                    return await gunzip(packed);
                } catch (e) {
                    return null;
                }
            }
        }
        return fetchCounted(name);
    }
    // The first frame shows none of the images, so they are fetched once the program is in
    // rather than beside it, sharing the network with it: on a slow network the program starts
    // on stand-ins and reads the images when they come (see loadImages).
    let imagesIn = null;  // the images' bytes, once they are all in
    function fetchAll() {
        program = fetchFile('korvath.js');
        wasm = fetchFile('korvath.wasm');
        images = Promise.all([program, wasm]).then(() => Promise.all(kImages.map(fetchFile)));
        images.then((all) => { imagesIn = all; });
    }
    function embeddedImages() {
        imagesIn = kImages.map((name) => {
            const text = embedded.images[name];
            if (typeof text !== 'string') return null;
            const binary = atob(text);
            const bytes = new Uint8Array(binary.length);
            for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
            return bytes;
        });
        images = Promise.resolve(imagesIn);
    }

    // Chromium and the browsers made from it refuse a page opened as a file (file://) every
    // fetch, korvath.wasm's and the images' included, and the program would never start; such a
    // page is sent to korvath.html, which needs no fetch. Firefox allows them.
    function showFileRefused() {
        status.hidden = true;
        canvas.hidden = true;
        document.getElementById('file-refused').hidden = false;
        rejectReady(new Error('files beside a page opened as a file are refused'));
    }
    function cannotLoad(file) {
        status.textContent = 'Korvath could not be loaded (' + file + ' is missing).';
        rejectReady(new Error(file + ' is missing'));
    }
    // korvath.js runs from its text, as korvath.html's program does; it takes korvath.wasm's
    // bytes from the page (Module.instantiateWasm).
    function loadProgram() {
        const script = document.createElement('script');
        if (embedded) {
            const program = document.getElementById('korvath-program');
            script.text = program.textContent;
            program.remove();
            document.body.appendChild(script);
            return;
        }
        program.then((bytes) => {
            if (bytes === null) {
                cannotLoad('korvath.js');
                return;
            }
            script.text = new TextDecoder().decode(bytes);
            document.body.appendChild(script);
        });
    }
    function instantiateWasm(imports, receiveInstance) {
        wasm.then((bytes) => {
            if (bytes === null) {
                cannotLoad('korvath.wasm');
                return;
            }
            WebAssembly.instantiate(bytes, imports).then((r) => receiveInstance(r.instance, r.module),
                                                          (e) => Module.onAbort(e));
        });
        return {};
    }
    // The images as the program finds them: each fetched one in its file, a missing one's file
    // gone.
    function writeImages(all) {
        all.forEach((data, i) => {
            const file = '/' + kImages[i];
            if (data !== null) Module.FS.writeFile(file, data);
            else if (Module.FS.analyzePath(file).exists) Module.FS.unlink(file);
        });
    }
    // A 1 x 1 grey BMP, 24 bits: what the program reads in each image's place when it starts
    // before the images are in. started() has it read the images once they come.
    const kStandIn = Uint8Array.of(
        0x42, 0x4d, 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                        // file header
        40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,  // info header
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x80, 0x80, 0x80, 0);                                                   // one pixel, one row
    let imagesLate = false;
    // Before main: the images go into the program's file system, or stand-ins if they are not in.
    function loadImages() {
        Module.FS.mkdir('/texture');
        if (imagesIn !== null) {
            writeImages(imagesIn);
            return;
        }
        imagesLate = true;
        for (const name of kImages) Module.FS.writeFile('/' + name, kStandIn);
    }

    function started() {
        if (canvas.hidden) return;  // no context: the message is shown
        running = true;
        status.hidden = true;
        controls.hidden = false;
        fitCanvas();
        showState();
        if (!imagesLate) {
            resolveReady();
        } else {
            images.then((all) => {
                if (!running) return;
                writeImages(all);
                Module._korvath_read_images();
                resolveReady();
            });
        }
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
        controls.hidden = true;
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
        // Resolved once the program runs and has read the images.
        ready,
        // The time of the first frame, in milliseconds since navigation began.
        firstFrame,
        menuTree: () => menuTree(RIGHT),
        // What the menu has set, as the program reports it (see korvath_status_json).
        state: () => JSON.parse(Module.UTF8ToString(Module._korvath_status_json())),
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
    if (embedded) embeddedImages();
    else fetchAll();
    fitCanvas();

    window.Module = {
        canvas,
        print: (text) => showLine(text, false),
        printErr: (text) => showLine(text, true),
        preRun: [loadImages],
        postRun: [started],
        onNoWebGL2: showNoWebGL2,
        onContextLost,
        onContextRestored,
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
    if (!embedded) window.Module.instantiateWasm = instantiateWasm;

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
    menuButton.addEventListener('click', onMenuButton);
    document.getElementById('save-button').addEventListener('click', savePicture);
    reloadButton.addEventListener('click', () => location.reload());
    menuLayer.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('resize', onWindowResized);
    if (document.fullscreenEnabled) {
        fullscreenButton.hidden = false;
        fullscreenButton.addEventListener('click', onFullscreenButton);
        document.addEventListener('fullscreenchange', onFullscreenChange);
    }
    window.addEventListener('blur', closeMenu);
    document.addEventListener('visibilitychange', () => {
        if (running) Module._kglut_window_status(document.hidden ? HIDDEN : FULLY_RETAINED);
    });

    if (embedded || location.protocol !== 'file:') {
        loadProgram();
    } else {
        // This script is certainly beside the page: a browser that will not fetch it refuses
        // the page's files.
        fetch(document.currentScript.src).then((r) => r.arrayBuffer()).then(loadProgram, showFileRefused);
    }
})();
