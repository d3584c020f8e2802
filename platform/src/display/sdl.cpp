// The SDL2 back-end: the screen image is shown in one real window; SDL's mouse and keyboard events
// become the layer's raw input.
//
// A program started by another one (WinExec hands it PELTRA_CMDSHOW) shares the display with the
// program that started it, as programs shared the one screen of Windows 3.x: its real window shows
// only the part of its screen that its own top-level windows cover, where they stand, without a
// frame of the real display's own, and follows them as they move, resize, show and hide. The
// calling program's windows stay visible around it.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "display/display.h"
#include "gdi/screen.h"
#include "user/user_internal.h"

namespace display {

namespace {

bool g_dirty = true;

void onChanged(const RECT*) { g_dirty = true; }

int virtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

SDL_SystemCursor cursorFor(int standardId) {
  switch (standardId) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32640: case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

class Sdl : public Backend {
 public:
  bool open() {
    // The screen is drawn in memory and copied whole: the software renderer, and the window's own
    // framebuffer. Otherwise SDL probes OpenGL for the window surface with a context of its own,
    // which an X server without direct rendering (Xvfb) answers with GLXBadContext when the program
    // ends, and Xlib then ends the program with exit code 1.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    int w = gdiScreenWidth(), h = gdiScreenHeight();
    ownWindowsOnly_ = std::getenv("PELTRA_CMDSHOW") != nullptr;
    shown_ = user::Box{0, 0, w, h};
    visible_ = !ownWindowsOnly_;
    Uint32 flags = ownWindowsOnly_ ? SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS : 0;
    window_ = SDL_CreateWindow("Peltra", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return false;
    gdiSetScreenListener(onChanged);
    return true;
  }
  ~Sdl() override {
    for (SDL_Cursor* c : cursors_)
      if (c) SDL_FreeCursor(c);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* name() const override { return "sdl"; }
  void present() override {
    if (!g_dirty) return;
    g_dirty = false;
    if (ownWindowsOnly_ && !followOwnWindows()) return;
    cairo_surface_t* screen = gdiScreenSurface();
    cairo_surface_flush(screen);
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(screen), cairo_image_surface_get_stride(screen));
    SDL_RenderClear(renderer_);
    SDL_Rect from{shown_.left, shown_.top, shown_.right - shown_.left, shown_.bottom - shown_.top};
    SDL_Rect to{0, 0, from.w, from.h};
    SDL_RenderCopy(renderer_, texture_, &from, &to);
    SDL_RenderPresent(renderer_);
  }
  void poll() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }
  void wait(int ms) override {
    present();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms < 0 ? 100 : ms)) handle(e);
  }
  void setCursorShape(int standardId) override {
    if (standardId == 0) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SystemCursor shape = cursorFor(standardId);
    if (!cursors_[shape]) cursors_[shape] = SDL_CreateSystemCursor(shape);
    if (cursors_[shape]) SDL_SetCursor(cursors_[shape]);
  }

 private:
  // The screen rectangle that the program's visible top-level windows cover together, cut to the
  // screen; empty when none is visible.
  static user::Box ownWindowsBox() {
    user::Box covered;
    for (HWND h : user::desktop()->children) {
      if (!IsWindowVisible(h)) continue;
      RECT r{};
      GetWindowRect(h, &r);
      user::Box box = user::Box::fromRect(r);
      if (box.empty()) continue;
      covered = covered.empty() ? box
                                : user::Box{std::min(covered.left, box.left), std::min(covered.top, box.top),
                                            std::max(covered.right, box.right), std::max(covered.bottom, box.bottom)};
    }
    return covered.intersect(user::Box{0, 0, gdiScreenWidth(), gdiScreenHeight()});
  }
  // Gives the real window the place and size of the program's own windows, hiding it while they
  // are all hidden; false when there is nothing to show.
  bool followOwnWindows() {
    user::Box covered = ownWindowsBox();
    if (covered.empty()) {
      if (visible_) SDL_HideWindow(window_);
      visible_ = false;
      return false;
    }
    if (covered.left != shown_.left || covered.top != shown_.top || covered.right != shown_.right ||
        covered.bottom != shown_.bottom || !visible_) {
      shown_ = covered;
      SDL_SetWindowSize(window_, covered.right - covered.left, covered.bottom - covered.top);
      SDL_SetWindowPosition(window_, covered.left, covered.top);
      if (!visible_) SDL_ShowWindow(window_);
      visible_ = true;
      std::vector<HWND>& tops = user::desktop()->children;
      auto first = std::find_if(tops.rbegin(), tops.rend(), [](HWND h) { return IsWindowVisible(h) != 0; });
      char caption[128] = {};
      if (first != tops.rend()) GetWindowText(*first, caption, sizeof caption);
      SDL_SetWindowTitle(window_, caption[0] != '\0' ? caption : "Peltra");
    }
    return true;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION: user::pushMouse(WM_MOUSEMOVE, shown_.left + e.motion.x, shown_.top + e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        UINT m = e.button.button == SDL_BUTTON_RIGHT ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                 : e.button.button == SDL_BUTTON_MIDDLE ? (down ? WM_MBUTTONDOWN : WM_MBUTTONUP)
                                                        : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        user::pushMouse(m, shown_.left + e.button.x, shown_.top + e.button.y);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (int vk = virtualKey(e.key.keysym.sym)) PltTestKey(vk, e.type == SDL_KEYDOWN);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) g_dirty = true;
        break;
      case SDL_QUIT: {
        // Closing the real window closes every top-level window, as ending a Windows session would.
        std::vector<HWND> tops = user::desktop()->children;
        for (HWND h : tops)
          if (IsWindowVisible(h)) PostMessage(h, WM_CLOSE, 0, 0);
        break;
      }
      default: break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursors_[SDL_NUM_SYSTEM_CURSORS] = {};
  bool ownWindowsOnly_ = false;  // started by another program: show only its own windows
  bool visible_ = false;         // the real window is shown
  user::Box shown_;              // the part of the screen the real window shows
};

}  // namespace

std::unique_ptr<Backend> makeSdl() {
  auto sdl = std::make_unique<Sdl>();
  if (!sdl->open()) return nullptr;
  return sdl;
}

}  // namespace display
