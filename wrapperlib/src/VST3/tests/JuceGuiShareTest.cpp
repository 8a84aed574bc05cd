#include "wrapperlib/src/VST3/JuceGuiShare.h"

#include "jucevelbrinlib/src/graphics/VelbrinImageManager.h"

#include "basictools/CSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velbrin::WrapperLib;
using Velbrin::CSingleton;
using Velbrin::JuceVelbrinLib::VelbrinImageManager;

TEST(JuceGuiShare, TheLastHolderDestroysTheImageManager)
{
    ASSERT_EQ(JuceGuiShare::GetHolderCount(), 0u);
    std::vector<std::string> order;
    JuceGuiShare::SetHooks({}, [&order] {
        order.push_back(CSingleton<VelbrinImageManager>::IsCreated() ? "hook, manager alive" : "hook, manager gone");
    });
    const int first = 0;
    const int second = 0;
    JuceGuiShare::InitJuceGui(&first);
    JuceGuiShare::InitJuceGui(&second);
    CSingleton<VelbrinImageManager>::GetInstance()->SetCaseCheckEnabled(true);

    JuceGuiShare::ShutdownJuceGui(&first);
    EXPECT_TRUE(CSingleton<VelbrinImageManager>::IsCreated()) << "a holder remains";
    EXPECT_TRUE(order.empty());

    JuceGuiShare::ShutdownJuceGui(&second);
    EXPECT_FALSE(CSingleton<VelbrinImageManager>::IsCreated());
    EXPECT_EQ(order, std::vector<std::string>{"hook, manager alive"});
    EXPECT_FALSE(CSingleton<VelbrinImageManager>::GetInstance()->IsCaseCheckEnabled())
        << "the next editor gets a fresh manager";
    JuceGuiShare::SetHooks({}, {});
    CSingleton<VelbrinImageManager>::DestroyInstance();
}
