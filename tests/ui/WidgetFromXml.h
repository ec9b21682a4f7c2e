// A widget of the class its root element names, made by the factory and loaded as though read
// from file; null (with a test failure) when the text has no root or makes another class.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "foundation/ObjectFactory.h"
#include "ui/widgets/Widget.h"

template <class T>
std::unique_ptr<T> widgetFromXml(const std::string& xml, const std::string& file) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* root = document.RootElement();
    EXPECT_NE(root, nullptr) << xml;
    if (root == nullptr) return nullptr;
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>(root->Value()));
    T* typed = dynamic_cast<T*>(made.get());
    EXPECT_NE(typed, nullptr) << root->Value() << " did not make the expected class";
    if (typed == nullptr) return nullptr;
    made.release();
    typed->load(file, root);
    return std::unique_ptr<T>(typed);
}
