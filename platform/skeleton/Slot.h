#pragma once
#include "skeleton/Bone.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

// A slot draws one of its attachments (or none) on a bone.
class Slot {
public:
    Slot(const SlotData& data, Bone* bone) : m_data(&data), m_bone(bone) { setToSetupPose(); }

    const SlotData& getData() const { return *m_data; }
    const std::string& getName() const { return m_data->name; }
    Bone* getBone() const { return m_bone; }
    // The current attachment, or null.
    const AttachmentData* getAttachment() const {
        return m_attachment < 0 ? nullptr : &m_data->attachments[static_cast<std::size_t>(m_attachment)];
    }
    int getAttachmentIndex() const { return m_attachment; }
    void setAttachmentIndex(int index) { m_attachment = index; }
    void setToSetupPose() { m_attachment = m_data->attachment; }

private:
    const SlotData* m_data;
    Bone* m_bone;
    int m_attachment = -1;
};

} // namespace skeleton
