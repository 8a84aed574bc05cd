#include "basictools/CException.h"
#include "basictools/ParsedXMLDocument.h"
#include "basictools/XMLUtils.h"

#include "XMLTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Velbrin;
using Velbrin::Testing::ThrownMessage;

namespace {

class XMLUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mParsed = ParseXMLString(R"(<r>
            <knob size="W + 2" twelve="TWELVE" neg="-1" half="1.5" one="1" nan="0/0" frac="-2.7" big="1e" empty=""
                  huge="2^63 + 2^62" wrap="-1" inf="1/0" bool="1 M 0" flag="ON" flag2="TWO" plain="false" zero="0" x="12"/>
            <style size="99" styled="7"/>
        </r>)");
        mKnob = mParsed->GetRootNode()->first_node("knob");
        mStyle = mParsed->GetRootNode()->first_node("style");
    }

    std::unique_ptr<ParsedXMLDocument> mParsed;
    const XMLNode* mKnob = nullptr;
    const XMLNode* mStyle = nullptr;
    const ArithmeticConstants mConstants{{"W", 10}, {"TWELVE", 12}, {"ON", 1}, {"TWO", 2}};
};

} // namespace

TEST_F(XMLUtilsTest, OptionalReadersEvaluateAndConvert)
{
    using namespace XMLUtils;
    EXPECT_EQ(GetIntAttributeWithMax("size", mKnob, mStyle, 0, mConstants, 100), 12);
    EXPECT_EQ(GetIntAttributeWithMax("twelve", mKnob, nullptr, 0, mConstants, 12), 12);
    EXPECT_EQ(GetIntAttributeWithMax("styled", mKnob, mStyle, 0, mConstants, 100), 7);
    EXPECT_EQ(GetIntAttributeWithMax("frac", mKnob, nullptr, 0, mConstants, 100), -2); // toward zero
    EXPECT_EQ(GetIntAttributeWithMax("neg", mKnob, nullptr, 0, mConstants, 0), -1);    // no lower bound
    EXPECT_EQ(GetUIntAttributeWithMax("twelve", mKnob, nullptr, 0u, mConstants), 12u);
    EXPECT_EQ(GetUIntAttributeWithMax("neg", mKnob, nullptr, 0u, mConstants), 4294967295u);
    EXPECT_EQ(GetUInt64AttributeWithMax("huge", mKnob, nullptr, 0u, mConstants),
              (std::uint64_t{1} << 63) + (std::uint64_t{1} << 62));
    EXPECT_EQ(GetUInt64AttributeWithMax("wrap", mKnob, nullptr, 0u, mConstants),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(GetBoundedIntAttributeEvaluated("neg", mKnob, nullptr, std::uint8_t{0}, mConstants, std::uint8_t{255}),
              255);
    EXPECT_FLOAT_EQ(GetFloatAttributeWithMax("half", mKnob, nullptr, 0.f, mConstants, 2.f), 1.5f);
    EXPECT_DOUBLE_EQ(GetNumberAttribute("frac", mKnob, nullptr, 0.0, mConstants, 0.0), -2.7);
    EXPECT_TRUE(GetBoolAttributeWithMax("bool", mKnob, nullptr, false, mConstants, true));
    EXPECT_FALSE(GetBoolAttributeWithMax("zero", mKnob, nullptr, false, mConstants, true));
    // The evaluator works over ordered variable maps too.
    EXPECT_EQ(GetIntAttributeWithMax("size", mKnob, nullptr, 0, ArithmeticVariables{{"W", 1}}, 100), 3);
}

TEST_F(XMLUtilsTest, AbsentAttributesGiveTheUncheckedDefault)
{
    using namespace XMLUtils;
    EXPECT_EQ(GetIntAttributeWithMax("missing", mKnob, mStyle, 500, mConstants, 10), 500);
    EXPECT_EQ(GetUIntAttributeWithMax("missing", mKnob, mStyle, 500u, mConstants, 10u), 500u);
    EXPECT_EQ(GetUInt64AttributeWithMax("missing", mKnob, mStyle, 500u, mConstants, 10u), 500u);
    EXPECT_EQ(GetBoundedIntAttributeEvaluated("missing", mKnob, mStyle, std::uint8_t{200}, mConstants, std::uint8_t{1}),
              200);
    EXPECT_EQ(GetFloatAttributeWithMax("missing", mKnob, mStyle, 5.f, mConstants, 1.f), 5.f);
    EXPECT_EQ(GetNumberAttribute("missing", mKnob, mStyle, 5.0, mConstants, 1.0), 5.0);
    EXPECT_TRUE(GetBoolAttributeWithMax("missing", mKnob, mStyle, true, mConstants, false));
    EXPECT_EQ(GetBoundedIntAttribute("missing", mKnob, 400, 2147483647), 400);
    EXPECT_FALSE(GetExpressionAttribute("missing", mKnob).has_value());
}

TEST_F(XMLUtilsTest, TooBigMessages)
{
    using namespace XMLUtils;
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    const Case cases[] = {
        {[&] { GetIntAttributeWithMax("twelve", mKnob, nullptr, 0, mConstants, 10); },
         "attribute twelve too big: 12 (max 10)"},
        {[&] { GetUIntAttributeWithMax("neg", mKnob, nullptr, 0u, mConstants, 10u); },
         "attribute neg too big: 4294967295 (max 10)"},
        {[&] { GetUInt64AttributeWithMax("wrap", mKnob, nullptr, 0u, mConstants, 10u); },
         "attribute wrap too big: 18446744073709551615 (max 10)"},
        {[&] { GetBoundedIntAttributeEvaluated("neg", mKnob, nullptr, std::uint8_t{0}, mConstants, std::uint8_t{127}); },
         "attribute neg too big: 255 (max 127)"},
        {[&] { GetFloatAttributeWithMax("half", mKnob, nullptr, 0.f, mConstants, 1.f); },
         "attribute half too big: 1.500000 (max 1.000000)"},
        {[&] { GetNumberAttribute("half", mKnob, nullptr, 0.0, mConstants, 1.0); },
         "attribute half too big: 1.500000 (max 1.000000)"},
        {[&] { GetBoolAttributeWithMax("one", mKnob, nullptr, false, mConstants, false); },
         "attribute one too big: 1 (max 0)"},
        {[&] { GetBoundedIntAttribute("x", mKnob, 0, 10); }, "attribute x too big: 12 (max 10)"},
        {[&] { GetBoundedIntAttribute("twelve", mKnob, 0, mConstants, 10); }, "attribute twelve too big: 12 (max 10)"},
        {[&] { GetRequiredIntAttributeWithMax("twelve", mKnob, nullptr, mConstants, "knob", 10); },
         "knob: attribute twelve too big: 12 (max 10)"},
        {[&] { GetRequiredIntAttributeWithMax("twelve", mKnob, nullptr, mConstants, "", 10); },
         ": attribute twelve too big: 12 (max 10)"},
        {[&] { GetRequiredUIntAttributeWithMax("neg", mKnob, nullptr, mConstants, "ctx", 10u); },
         "ctx: attribute neg too big: 4294967295 (max 10)"},
        {[&] { GetRequiredFloatAttributeWithMax("half", mKnob, nullptr, mConstants, "ctx", 1.f); },
         "ctx: attribute half too big: 1.500000 (max 1.000000)"},
        {[&] { GetRequiredNumberAttribute("half", mKnob, nullptr, mConstants, "ctx", 1.0); },
         "ctx: attribute half too big: 1.500000 (max 1.000000)"},
        {[&] {
             GetRequiredBoundedIntAttributeEvaluated("twelve", mKnob, nullptr, mConstants, "ctx", std::uint8_t{3});
         },
         "ctx: attribute twelve too big: 12 (max 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ThrownMessage(c.read), c.message);
    }
    // The maximum itself is accepted; NaN is never too big for the floating readers.
    EXPECT_EQ(GetFloatAttributeWithMax("one", mKnob, nullptr, 0.f, mConstants, 1.f), 1.f);
    EXPECT_TRUE(std::isnan(GetFloatAttributeWithMax("nan", mKnob, nullptr, 0.f, mConstants, 1.f)));
    EXPECT_TRUE(std::isnan(GetNumberAttribute("nan", mKnob, nullptr, 0.0, mConstants, 1.0)));
    EXPECT_EQ(GetUIntAttributeWithMax("neg", mKnob, nullptr, 0u, mConstants, 4294967295u), 4294967295u);
    // Values beyond the integer range saturate instead of wrapping to small numbers.
    EXPECT_EQ(ThrownMessage([&] { GetIntAttributeWithMax("inf", mKnob, nullptr, 0, mConstants, 10); }),
              "attribute inf too big: 2147483647 (max 10)");
    EXPECT_EQ(GetIntAttributeWithMax("nan", mKnob, nullptr, 5, mConstants, 10), 0);
}

TEST_F(XMLUtilsTest, RequiredReaders)
{
    using namespace XMLUtils;
    EXPECT_EQ(GetRequiredIntAttributeWithMax("size", mKnob, mStyle, mConstants, "knob", 100), 12);
    EXPECT_EQ(GetRequiredIntAttributeWithMax("styled", mKnob, mStyle, mConstants, "knob", 100), 7);
    EXPECT_EQ(GetRequiredUIntAttributeWithMax("twelve", mKnob, nullptr, mConstants, "knob"), 12u);
    EXPECT_FLOAT_EQ(GetRequiredFloatAttributeWithMax("half", mKnob, nullptr, mConstants, "", 2.f), 1.5f);
    EXPECT_DOUBLE_EQ(GetRequiredNumberAttribute("half", mKnob, nullptr, mConstants, "", 2.0), 1.5);
    EXPECT_EQ(GetRequiredBoundedIntAttributeEvaluated("twelve", mKnob, nullptr, mConstants, "", std::uint8_t{255}), 12);

    EXPECT_EQ(ThrownMessage([&] { GetRequiredIntAttributeWithMax("missing", mKnob, mStyle, mConstants, "", 1); }),
              "Attribute (missing) required not defined");
    EXPECT_EQ(ThrownMessage([&] { GetRequiredIntAttributeWithMax("missing", mKnob, mStyle, mConstants, "knob", 1); }),
              "knob: Attribute (missing) required not defined");
    EXPECT_EQ(ThrownMessage([&] { GetRequiredNumberAttribute("missing", mKnob, nullptr, mConstants, "act", 1.0); }),
              "act: Attribute (missing) required not defined");
}

TEST_F(XMLUtilsTest, ExpressionAndNodeErrorsPassThrough)
{
    using namespace XMLUtils;
    // An empty value is present: it fails as an expression, it does not read as absent.
    EXPECT_EQ(ThrownMessage([&] { GetIntAttributeWithMax("empty", mKnob, nullptr, 3, mConstants, 10); }),
              "Unexpected end in expression:\n\n^\n");
    EXPECT_EQ(ThrownMessage([&] { GetExpressionAttribute("twelve", mKnob); }),
              "Unknown constant: TWELVE in expression:\nTWELVE\n^\n");
    EXPECT_EQ(ThrownMessage([&] { GetBoundedIntAttribute("big", mKnob, 0, 10); }),
              "Unknown character or missing operator in expression:\n1e\n ^\n");
    EXPECT_EQ(ThrownMessage([&] { GetIntAttributeWithMax("x", nullptr, mStyle, 0, mConstants, 1); }),
              "Node null when accessing to attribute x");
    EXPECT_EQ(GetExpressionAttribute("half", mKnob), 1.5);
    EXPECT_EQ(GetBoundedIntAttribute("frac", mKnob, 0, 10), -2);
}

TEST_F(XMLUtilsTest, BoolAttributeMayNameAConstant)
{
    using namespace XMLUtils;
    EXPECT_TRUE(GetBoolAttribute(FindAttribute("flag", mKnob), "knob", mConstants));
    EXPECT_FALSE(GetBoolAttribute(FindAttribute("plain", mKnob), "knob", mConstants));
    EXPECT_TRUE(GetBoolAttribute(FindAttribute("one", mKnob), "knob", ArithmeticVariables{}));
    EXPECT_TRUE(GetBoolAttribute(FindAttribute("flag", mKnob), "knob", ArithmeticConstants{{"ON", 0.6}}));
    EXPECT_EQ(ThrownMessage([&] { GetBoolAttribute(FindAttribute("flag2", mKnob), "knob", mConstants); }),
              "Invalid argument for attribute flag2 in node knob: required one of 0, false, 1, true instead of : 2");
    EXPECT_EQ(ThrownMessage([&] { GetBoolAttribute(FindAttribute("missing", mKnob), "knob", mConstants); }),
              "Attribute empty for node knob");
}
