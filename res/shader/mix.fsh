// The stick fighter's look: the atlas marks each part (red channel: body, green: leg, blue: arm, alpha of
// the weapon strip), the skin's part textures paint them, tinted towards the start colour; a Muay Thai skin
// leaves the shins bare; the weapon glows while "isLight" ramps up and "weaponStatus" is 1.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform sampler2D bodyTex;
uniform sampler2D legTex;
uniform sampler2D armTex;
uniform sampler2D weaponTex;
uniform int isMuay;
uniform float weaponTexWidth;
uniform vec3 sColor;
uniform float isLight;
uniform int weaponStatus;

void main()
{
    vec4 mask = texture2D(CC_Texture0, v_texCoord);
    vec4 body = texture2D(bodyTex, v_texCoord) * mask.r;
    vec4 leg = texture2D(legTex, v_texCoord) * mask.g;
    if (isMuay == 1 && v_texCoord.y > 0.5)
        leg *= 0.5;
    vec4 arm = texture2D(armTex, v_texCoord) * mask.b;
    vec2 weaponCoord = vec2(v_texCoord.x * 256.0 / max(weaponTexWidth, 1.0), v_texCoord.y);
    vec4 weapon = texture2D(weaponTex, weaponCoord) * (1.0 - mask.a);
    if (weaponStatus == 1)
        weapon.rgb += vec3(isLight * 0.6);
    vec4 colour = body + leg + arm + weapon;
    colour.rgb = mix(colour.rgb, sColor, 0.35);
    gl_FragColor = colour * v_fragmentColor;
}
