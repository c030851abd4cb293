#include "engine/ui/NodeCloner.h"

#include <typeinfo>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void NodeCloner::copyNodeProperties(Node* to, const Node* from) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setContentSize(from->getContentSize());
    to->setPosition(from->getPosition());
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotation(from->getRotation());
    to->setLocalZOrder(from->getLocalZOrder());
    to->setVisible(from->isVisible());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    to->setGLProgramState(from->getGLProgramState());
}

void NodeCloner::cloneChildren(Node* to, const Node* from) {
    for (Node* child : from->getChildren())
        if (Node* copy = clone(child)) to->addChild(copy, copy->getLocalZOrder());
}

namespace {

Label* cloneLabel(const Label* label) {
    Label* copy = nullptr;
    switch (label->getLabelType()) {
    case Label::Type::SYSTEM:
        copy = Label::createWithSystemFont(label->getString(), label->getSystemFontName(),
                                           label->getSystemFontSize(), label->getDimensions(),
                                           label->getHorizontalAlignment(), label->getVerticalAlignment());
        break;
    case Label::Type::TTF:
        copy = Label::createWithTTF(label->getString(), label->getFontName(), label->getSystemFontSize(),
                                    label->getDimensions(), label->getHorizontalAlignment(),
                                    label->getVerticalAlignment());
        break;
    case Label::Type::BMFONT:
        copy = Label::createWithBMFont(label->getBMFontFilePath(), label->getString(),
                                       label->getHorizontalAlignment(),
                                       static_cast<int>(label->getMaxLineWidth()));
        break;
    case Label::Type::CHARMAP:
        // The cell layout is not readable back from a label; the copy keeps the text in a system font.
        copy = Label::createWithSystemFont(label->getString(), "Arial", label->getLineHeight());
        break;
    }
    if (copy) copy->setTextColor(label->getTextColor());
    return copy;
}

} // namespace

Node* NodeCloner::clone(const Node* node) {
    if (!node) return nullptr;
    if (auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();

    Node* copy = nullptr;
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        Sprite* s = sprite->getSpriteFrame() ? Sprite::createWithSpriteFrame(sprite->getSpriteFrame())
                                             : Sprite::create();
        if (s) {
            s->setFlippedX(sprite->isFlippedX());
            s->setFlippedY(sprite->isFlippedY());
        }
        copy = s;
    } else if (auto* nine = dynamic_cast<const Scale9Sprite*>(node)) {
        Scale9Sprite* s = nine->getSpriteFrame() ? Scale9Sprite::createWithSpriteFrame(nine->getSpriteFrame(),
                                                                                       nine->getCapInsets())
                                                 : Scale9Sprite::create();
        if (s) s->setScale9Enabled(nine->isScale9Enabled());
        copy = s;
    } else if (auto* label = dynamic_cast<const Label*>(node)) {
        copy = cloneLabel(label);
    } else if (auto* particles = dynamic_cast<const ParticleSystem*>(node)) {
        ParticleSystem* p = particles->getFileName().empty()
                                ? ParticleSystemQuad::create()
                                : ParticleSystemQuad::create(particles->getFileName());
        if (p) {
            p->setPositionType(particles->getPositionType());
            p->setAutoRemoveOnFinish(particles->isAutoRemoveOnFinish());
            p->setDuration(particles->getDuration());
            p->setStartColor(particles->getStartColor());
            p->setEndColor(particles->getEndColor());
        }
        copy = p;
    } else if (dynamic_cast<const LayerColor*>(node)) {
        copy = LayerColor::create();
    } else if (dynamic_cast<const Layer*>(node)) {
        copy = Layer::create();
    } else {
        copy = Node::create();
    }
    if (!copy) return nullptr;
    copyNodeProperties(copy, node);
    cloneChildren(copy, node);
    return copy;
}

} // namespace engine::ui
