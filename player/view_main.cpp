// VIEW, the player (see player_session.h).
#include "player_session.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  if (view::startPlayer(argc, argv, &exitCode) == 0) return exitCode;
  return view::runPlayer();
}
