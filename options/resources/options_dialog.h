/* Pieces every options dialog template shares: the header (caption, font,
 * modal frame with caption and system menu) and the control styles that
 * recur. Read by the resource compiler only. */
#ifndef TRILUNE_OPTIONS_RESOURCES_OPTIONS_DIALOG_H
#define TRILUNE_OPTIONS_RESOURCES_OPTIONS_DIALOG_H

#define OPTIONS_DIALOG(id, width, height) \
  id DIALOG 0, 0, width, height \
  STYLE DS_MODALFRAME | WS_CAPTION | WS_SYSMENU | DS_SETFONT \
  CAPTION "Trilune-Pro" \
  FONT 8, "Tahoma"

#define DROP_LIST (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
#define SORTED_DROP_LIST (CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP)
#define ONE_LINE_EDIT (ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
#define TRACKBAR_STYLE (TBS_AUTOTICKS | WS_TABSTOP)

/* The soft input panel follows the focus while this hidden control exists. */
#define SIPPREF_CONTROL CONTROL "", IDC_STATIC, CLASS_SIPPREF, NOT WS_VISIBLE, -10, -10, 5, 5

#endif
