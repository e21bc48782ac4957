/*
 * Declares access to the main window, with QWidget only forward-declared.
 */
#pragma once
class QWidget;
QWidget* MainWindow();
