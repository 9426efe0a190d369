/* Style, class and command numbers of dialog templates and controls.
 *
 * Included by the resource scripts (through windres's C preprocessor) and by
 * the code that builds and lays out dialogs from the binary templates, so
 * that both read the same numbers. Plain #defines only: the resource
 * compiler understands nothing else.
 */
#ifndef TRILUNE_PLATFORM_DIALOG_STYLES_H
#define TRILUNE_PLATFORM_DIALOG_STYLES_H

/* Window styles. */
#define WS_OVERLAPPED 0x00000000L
#define WS_TABSTOP 0x00010000L
#define WS_GROUP 0x00020000L
#define WS_THICKFRAME 0x00040000L
#define WS_SYSMENU 0x00080000L
#define WS_HSCROLL 0x00100000L
#define WS_VSCROLL 0x00200000L
#define WS_DLGFRAME 0x00400000L
#define WS_BORDER 0x00800000L
#define WS_CAPTION 0x00C00000L
#define WS_DISABLED 0x08000000L
#define WS_VISIBLE 0x10000000L
#define WS_CHILD 0x40000000L
#define WS_POPUP 0x80000000L

/* Extended window styles. */
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_CAPTIONOKBTN 0x80000000L

/* Dialog styles. */
#define DS_ABSALIGN 0x0001L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

/* Static controls. */
#define SS_LEFT 0x0000L
#define SS_CENTER 0x0001L
#define SS_RIGHT 0x0002L
#define SS_ICON 0x0003L
#define SS_BITMAP 0x000EL
#define SS_LEFTNOWORDWRAP 0x000CL
#define SS_NOPREFIX 0x0080L
#define SS_NOTIFY 0x0100L
#define SS_CENTERIMAGE 0x0200L
#define SS_REALSIZEIMAGE 0x0800L
#define SS_SUNKEN 0x1000L

/* Buttons. */
#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define BS_CHECKBOX 0x0002L
#define BS_AUTOCHECKBOX 0x0003L
#define BS_RADIOBUTTON 0x0004L
#define BS_3STATE 0x0005L
#define BS_AUTO3STATE 0x0006L
#define BS_GROUPBOX 0x0007L
#define BS_AUTORADIOBUTTON 0x0009L
#define BS_OWNERDRAW 0x000BL
#define BS_TYPEMASK 0x000FL
#define BS_LEFTTEXT 0x0020L
#define BS_ICON 0x0040L
#define BS_BITMAP 0x0080L
#define BS_LEFT 0x0100L
#define BS_RIGHT 0x0200L
#define BS_CENTER 0x0300L
#define BS_TOP 0x0400L
#define BS_BOTTOM 0x0800L
#define BS_VCENTER 0x0C00L
#define BS_PUSHLIKE 0x1000L
#define BS_MULTILINE 0x2000L
#define BS_NOTIFY 0x4000L
#define BS_FLAT 0x8000L

/* Edits. */
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

/* Combo boxes. */
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L

/* List boxes. */
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L

/* Trackbars. */
#define TBS_AUTOTICKS 0x0001L
#define TBS_VERT 0x0002L
#define TBS_HORZ 0x0000L
#define TBS_TOP 0x0004L
#define TBS_BOTTOM 0x0000L
#define TBS_BOTH 0x0008L
#define TBS_NOTICKS 0x0010L

/* Date and time pickers. */
#define DTS_UPDOWN 0x0001L
#define DTS_SHOWNONE 0x0002L
#define DTS_SHORTDATEFORMAT 0x0000L
#define DTS_LONGDATEFORMAT 0x0004L
#define DTS_TIMEFORMAT 0x0009L

/* Predefined control classes: the numbers a binary template stores for a
 * class given by atom, and the names of the common controls. */
#define CLASS_ATOM_BUTTON 0x0080
#define CLASS_ATOM_EDIT 0x0081
#define CLASS_ATOM_STATIC 0x0082
#define CLASS_ATOM_LISTBOX 0x0083
#define CLASS_ATOM_SCROLLBAR 0x0084
#define CLASS_ATOM_COMBOBOX 0x0085
#define CLASS_TRACKBAR "msctls_trackbar32"
#define CLASS_DATETIMEPICK "SysDateTimePick32"
#define CLASS_SIPPREF "SIPPREF"

/* Commands: OK and Cancel are 1 and 2 (IDOK, IDCANCEL in message_box.h);
 * controls that send no command carry -1. */
#define IDC_STATIC (-1)

#endif
