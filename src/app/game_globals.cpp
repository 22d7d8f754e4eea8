#include "app/game_globals.h"

#include "app/scene_flow.h"
#include "foundation/channel.h"
#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "data/sys.h"
#include "engine/director.h"
#include "engine/ref.h"
#include "player/user_data.h"
#include "ui/pop_strengthen_win.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"

void resetGameGlobals() {
    PublicPopWin::destroyopenWins();
    for (const WinKindInfo& row : PublicPopWin::windowTable()) PublicPopWin::registerWindow(row.kind, {});
    MainView::setGuideHooks({});
    PopStrengthenWin::setGuide({});
    Global::setWorldMapBuilder({});
    // The scene goes before the singletons: its nodes may still reach them as they are released.
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().clear();
    Channel::clearForTests();
    ChannelMsgDispatcher::destroyInstance();
    SoundMgr::destroyInstance();
    UserData::destroyInstance();
    Sys::destroyInstance();
    GameCustomEvent::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    Global::resetToLaunch();
    installSceneFlow();  // the level and story windows and the scene changes are the game's own
}
