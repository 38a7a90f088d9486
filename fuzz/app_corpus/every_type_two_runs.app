         __    __ __           ____    ____      
       /\      /  / \    /     /    /  /    /   
      / \     /  /   \  /     /    /  /    /   ฉ
     /  \    /  /     \/     /    /  /ออออ     
    /    \  /  /      /\    /    /  /\          
   /     \ /  /      /  \  /    /  /  \       
  /      \/  /      /    \/____/  /    \ ออออ  
 /             |                   |        |    
/______________|___RX[NIXOR]_______|________|    
 Application to hook up with NIXOR

----------------------------UNIVERSAL INFORMATION-----------------------
Handle : Zed
First Name : Ann
Years BBSing : 5
Baud Rate : 14400
Calls ELiTE : yes
Phreaks :  no
Hacks :  no
Previous Groups : 
Runs a Board : no
Amount of time can Access Computer : 7
Calls LD : yes
----------------------------VGA APPLICATION-----------------------
Style Paints in : pixel
Years Painting : 3
VGAz/GIFz Can Produce in Month 
Avg. VGA/GIF Size : 40k
Self-Rating : 11
----------------------------COMPOSER APPLICATION-----------------------
Style of Music Composes : MOD, 669
Composing Since : 1991
Peices Producible in a Month : 4
Avg. Peice Size : 200k
Self-Rating : ten
----------------------------ARTIST APPLICATION-----------------------
Years Making Ansis : caf
Ansis Produced : ออ 12 ออ
Amount of ansis producible in a month : 5
Avg. Ansi Size : "quoted"
Self Rating : =1+1
----------------------------COURIER APPLICATION-----------------------
Years Couriering : 2
Three of the best boards you call :
Name              Number          NUP
BOARD [1] : The Pit 555-1234 elite
BOARD [2] : Abc  
BOARD [3] : X (01) 234 a b
Boards can route in a month : 30
Can upload 500k Packs LD : yes
----------------------------CODER APPLICATION-----------------------
Languages Capable of Prog'n in : C, ASM
Years Coding : 4
Progs Can Produce in Month 2
Avg. Prog Size : 64k
Self-Rating : 8
----------------------------DIST SITE APPLICATION-----------------------
Name : d1
Number : d2
Baud Rate : 14400
Lowest Baud Rate Accepted : d4
Meggage : d5
Average Activity (%) : d6
Number of Users : d7
Percentage of LD Users : d8
Local Lockout? : d9
Local Blacklist? : d10
Affiliations : d11
Previous Affiliations : d12
Current Nets : d13
Previous Nets : d14
Years Up : d15
Board Software : d16
Elite? : d17
PHACVT? : d18
Artwork? : d19
Are You Willing To Give Nixor Couriers Leech Access? : d20
Is Your Board Stable, And Staying Up For At Least 3 Months? : d21
Does Your Board Have An Anti-Virus Scanner or A Tape Backup? : d22
How Many SysOps/CoSysOps Does Your Board Have? : d23
         __    __ __           ____    ____      
       /\      /  / \    /     /    /  /    /   
      / \     /  /   \  /     /    /  /    /   ฉ
     /  \    /  /     \/     /    /  /ออออ     
    /    \  /  /      /\    /    /  /\          
   /     \ /  /      /  \  /    /  /  \       
  /      \/  /      /    \/____/  /    \ ออออ  
 /             |                   |        |    
/______________|___RX[NIXOR]_______|________|    
 Application to hook up with NIXOR

----------------------------UNIVERSAL INFORMATION-----------------------
Handle : Nix 
First Name : Bo
Years BBSing : 1
Baud Rate : 2400
Calls ELiTE : y
Phreaks :  n
Hacks :  n
Previous Groups : none
Runs a Board : y
Amount of time can Access Computer : 2
Calls LD : n
----------------------------ARTIST APPLICATION-----------------------
Years Making Ansis : caf
Ansis Produced : ออ 12 ออ
Amount of ansis producible in a month : 5
Avg. Ansi Size : "quoted"
Self Rating : =1+1
----------------------------VGA APPLICATION-----------------------
Style Paints in : pixel
Years Painting : 3
VGAz/GIFz Can Produce in Month 
Avg. VGA/GIF Size : 40k
Self-Rating : 11
