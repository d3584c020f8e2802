// An outside library as an application developer writes one: it acts on the calling form through
// the exported script API only, by object names and by an id.
#include "plt_script_api.h"

extern "C" __attribute__((visibility("default"))) int16_t FILLFORM(HWND form, WORD boxId) {
  _PLADDLINE(form, "List", "from C");
  _PLSETTEXT(form, "Edit", "C was here", 1, 1);
  _PLOBJSETPOS(form, PLOBJECTID(boxId), 70, 80);
  _PLHIDE(form, "Picture");
  _PLSETTITLE(form, "Set by C");
  PLOBJSETPROP(form, "", 17, 0x00102030);
  PLMENUCREATEBARITEM(form, "&File", "FileMenu", 0);
  char text[256];
  return _PLGETTEXT(form, "List", text, _PLGETNBROW(form, "List"), 1);
}

// A bar chart of the table "Sales" (values B1:C3, labels from column A, the column titles as
// legends) into the picture "Bars", and a pie of percentages refused because it asks for bars.
extern "C" __attribute__((visibility("default"))) int16_t CHARTFORM(HWND form) {
  int16_t bars = PLGSCREATECHART(form, "Bars", "Sales", "B1:C3", 3, "A", "0");
  int16_t refused = PLGSCREATECHART(form, "Pie", "Sales", "B1:C3", 3, "%", "");
  return static_cast<int16_t>(bars * 10 + refused);
}
