// The DDE built-ins of scripts: the channels DDEInit, DDETerm, DDEExec, DDEGet$, DDESend and
// DDEUnLink (workers in dde_client.cpp; a channel is a conversation window), the object links
// DDELink, DDERequest and DDEPoke and PasteLink$ (dde_links.cpp).
#include "script/builtin_call.h"
#include "script/dde_client.h"

namespace plt::script {

namespace {

bool runDdeBuiltin(BuiltinCall& call) {
  BuiltinResult& r = call.result;
  HWND channel = static_cast<HWND>(call[0].number);
  switch (call.code) {
    case kBiDdeInit: r.number = DDEINITIATE(call.context.formWindow, call[0].text, call[1].text); return true;
    case kBiDdeTerm: case kBiDdeUnLink: r.number = DDETERMINATE(channel); return true;
    case kBiDdeExec: r.number = DDESENDEXECUTE(channel, call[1].text); return true;
    case kBiDdeGet: DDEREQUESTTEXT(channel, call[1].text, r.text); return true;
    case kBiDdeSend: r.number = DDEPOKETEXT(channel, call[1].text, call[2].text); return true;
    case kBiPasteLink: pasteLinkText(r.text); return true;
    case kBiDdeLink:
      r.number = ddeObjectLink(call.context.formWindow, call[0].text, call[1].text, call[2].number, DdeObjectMode::kLink);
      return true;
    case kBiDdeRequest:
      r.number = ddeObjectLink(call.context.formWindow, call[0].text, call[1].text, call[2].number, DdeObjectMode::kRequest);
      return true;
    case kBiDdePoke:
      r.number = ddeObjectLink(call.context.formWindow, call[0].text, call[1].text, 0, DdeObjectMode::kPoke);
      return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kDde, runDdeBuiltin);

}  // namespace plt::script
