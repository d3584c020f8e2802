// The designer's main dialogs as they are drawn, each against its golden image (looked at);
// PELTRA_UPDATE_GOLDEN=1 writes the images anew.
#include <cstdlib>
#include <filesystem>

#include "designer_test_support.h"

namespace plt::testing {
namespace {

// Draws an object where one is needed, sends the command that opens a dialog, and compares the
// dialog's picture with the golden image of the same name. The command returns only after the
// modal dialog has closed, so the picture is taken by steps queued beforehand in DialogSteps,
// which the dialog's idle messages run one at a time. A dialog reached through another takes two
// steps, the opener's first.
struct DialogShot {
  const char* name;
  WORD kind;     // the object drawn and selected first, 0 for none
  WORD command;  // the command that opens the dialog
  int nested = 0;  // a button of that dialog that opens the one shot, 0 for none
};
void PrintTo(const DialogShot& shot, std::ostream* out) { *out << shot.name; }

class DialogGolden : public DesignerTest, public ::testing::WithParamInterface<DialogShot> {};

TEST_P(DialogGolden, LooksAsItsGoldenImage) {
  const DialogShot& shot = GetParam();
  if (shot.kind != 0) draw(shot.kind, 40, 40, 200, 120);
  std::string image = hostPath(std::string(shot.name) + ".png").string();
  bool written = false;
  DialogSteps::get().own(surface_);
  DialogSteps::get().own(frame_);
  auto shoot = [&](HWND dialog) {
    written = PltWriteWindowPNG(dialog, image.c_str()) != 0;
    press(dialog, IDCANCEL);
    if (IsWindow(dialog)) press(dialog, IDOK);
  };
  if (shot.nested != 0) {
    // The press returns only when the inner dialog has closed. This dialog owns the inner one, so
    // it is taken over first: the inner dialog's idle message then runs the shoot step, and Cancel
    // here closes the outer dialog afterwards.
    DialogSteps::get().add([&](HWND dialog) {
      DialogSteps::get().own(dialog);
      press(dialog, shot.nested);
      press(dialog, IDCANCEL);
    });
  }
  DialogSteps::get().add(shoot);
  command(shot.command);
  // Without a picture there is nothing to compare, and an update run must stop before it reaches
  // the golden image.
  ASSERT_TRUE(written);
  std::string golden = std::string(std::getenv("PELTRA_SOURCE_DIR")) + "/core/designer/tests/golden/" + shot.name + ".png";
  const char* update = std::getenv("PELTRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1")
    std::filesystem::copy_file(image, golden, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(PltCompareImages(image.c_str(), golden.c_str()), 0);
}

// Command 1001 opens a different dialog for each kind drawn, so the kind picks the dialog. For
// field_options it opens the input box's dialog, whose button 118 opens the one shot.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogGolden,
                         ::testing::Values(DialogShot{"attributes", kKindButton, 1003},
                                           DialogShot{"border_style", kKindRectangle, 1007},
                                           DialogShot{"window_style", 0, 36},
                                           DialogShot{"object_list", kKindEllipse, 34},
                                           DialogShot{"table_definition", kKindTable, 1001},
                                           DialogShot{"colour", kKindRectangle, 1002},
                                           DialogShot{"data_field", kKindDataField, 1001},
                                           DialogShot{"input_box", kKindInputBox, 1001},
                                           DialogShot{"field_options", kKindInputBox, 1001, 118}),
                         [](const ::testing::TestParamInfo<DialogShot>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plt::testing
