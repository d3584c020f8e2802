// The example's input form (see input_form.h).
#include "input_form.h"

#include "input_boxes.h"
#include "plt_object_blocks.h"

bool setUpInputForm(HGLOBAL record) {
  using namespace plt;
  // The quantity's range becomes a check procedure that the form file carries (written as the
  // designer writes it when the form is saved); the date is checked by the form's script.
  return setInputBoxes(record, {{"Delivery", kInputDate, 8, 0, "", 0, "", "The delivery date: day/month/year"},
                                {"Quantity", kInputDecimal | kInputChecked, 8, 2, "", 1, "1;100", "How many, from 1 to 100"},
                                {"Name", kInputUpperCase, 20, 0, "", 0, "", "The customer's name"}});
}
