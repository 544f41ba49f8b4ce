#pragma once
// The popup menu tree built with GLUT's menus from the menu table (MenuTable.h), with the
// workarounds freeglut's own menus need natively; the browser's GLUT subset records the same
// tree for the page's menu. The menu's commands are the core's (Menu.h).

// Builds the tree; the main menu is created last and is then current. Called right after the
// program's window is made, before any event is handled (through Platform::buildMenu, which the
// core's menu() asks).
void buildMenuTree();
